// The saved game: kept in the browser's storage (IndexedDB, through the
// module's IDBFS), downloaded as a file, and brought in from one.
//
// Every use of the storage (opening it for a game, a save, an upload, a
// download) waits in one queue, so that none runs beside another; and each
// goes to the current game's module only. The folder and file are the
// module's (openSaves).

// A save file is a few kilobytes; anything much larger is something else.
const MAX_SAVE_SIZE = 1 << 20;

export class Saves {
  constructor({ download, upload, chooser, note, texts, afterControl }) {
    this.note = note;
    this.texts = texts;
    // The current game's module, and once its storage is open the folder
    // and the file of the saved game there.
    this.module = null;
    this.folder = null;
    this.file = null;
    this.queue = Promise.resolve();
    // Uploads that came while no game's storage was open (between the
    // games): taken into the next one as soon as it is open.
    this.waiting = [];
    // Whether an upload is taken now: not while a game is under way, which
    // would overwrite it with its next save.
    this.uploadsTaken = false;
    this.links = [download, upload];
    this.enable(false);

    download.addEventListener('click', (event) => {
      event.preventDefault();
      this.download();
      afterControl();
    });
    upload.addEventListener('click', (event) => {
      event.preventDefault();
      if (this.folder && this.uploadsTaken) {
        chooser.click();
      } else {
        this.note(this.texts().uploadWhen, 'bad');
        afterControl();
      }
    });
    chooser.addEventListener('change', () => {
      const file = chooser.files[0];
      chooser.value = '';
      afterControl();
      if (file) this.bringIn(file);
    });
    chooser.addEventListener('cancel', afterControl);
  }

  get path() {
    return this.folder + '/' + this.file;
  }

  enable(enabled) {
    for (const link of this.links) {
      if (enabled) link.removeAttribute('aria-disabled');
      else link.setAttribute('aria-disabled', 'true');
    }
  }

  // Runs the task after every one queued before it; its result, or
  // `failed` when it throws.
  enqueue(task, failed) {
    const done = this.queue.then(task).catch(() => failed);
    this.queue = done;
    return done;
  }

  // A new game (null: none): the last module's storage is no longer used.
  newGame(module) {
    this.module = module;
    this.folder = null;
    this.file = null;
    // A game takes uploads until it leaves the start menu for a game.
    this.uploadsTaken = module !== null;
    this.enable(false);
  }

  takeUploads(taken) {
    this.uploadsTaken = taken;
  }

  sync(module, fromStorage) {
    return new Promise((resolve) => {
      module.FS.syncfs(fromStorage, (error) => resolve(!error));
    });
  }

  // Brings the stored game into the module's file system: true when the
  // folder is there to hold the saves.
  open(module, folder, file) {
    return this.enqueue(async () => {
      if (module !== this.module) return false;
      try {
        module.FS.mkdir(folder);
        if (!window.indexedDB) {
          // Saves then last only as long as the page; "9" says they failed.
          this.note(this.texts().noStorage, 'bad');
        } else {
          module.FS.mount(module.FS.filesystems.IDBFS, {}, folder);
          if (!(await this.sync(module, true))) this.note(this.texts().unreadable, 'bad');
        }
      } catch (error) {
        this.note(this.texts().unreadable, 'bad');
        return false;
      }
      if (module !== this.module) return false;
      Object.assign(this, { folder, file });
      this.enable(true);
      for (const upload of this.waiting.splice(0)) await upload();
      return true;
    }, false);
  }

  persist(module) {
    if (!window.indexedDB) return Promise.resolve(false);
    return this.enqueue(
      () => module === this.module && this.folder !== null && this.sync(module, false), false);
  }

  download() {
    this.enqueue(() => {
      const data = this.stored();
      if (!data) {
        this.note(this.texts().noSave, 'bad');
        return;
      }
      const url = URL.createObjectURL(new Blob([data], { type: 'text/plain' }));
      const link = document.createElement('a');
      link.href = url;
      link.download = this.file;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    });
  }

  stored() {
    if (this.folder === null) return null;
    try {
      return this.module.FS.readFile(this.path);
    } catch (error) {
      return null;
    }
  }

  // A save file from the player, taken while no game is under way: checked
  // by the game's own loader, and stored only when "0" in the start menu
  // would continue it. It replaces the stored one in a single step (written
  // beside it, then renamed).
  async bringIn(file) {
    let bytes = null;
    try {
      if (file.size <= MAX_SAVE_SIZE) bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      // Unreadable: refused below.
    }
    const upload = () => this.take(file.name, bytes);
    await this.enqueue(() => (this.folder === null ? this.waiting.push(upload) : upload()));
  }

  async take(name, bytes) {
    const module = this.module;
    if (!this.uploadsTaken) {
      this.note(this.texts().uploadWhen, 'bad');
      return;
    }
    if (!bytes || !continues(module, bytes)) {
      this.note(this.texts().refused(name), 'bad');
      return;
    }
    let written = true;
    try {
      const temporary = this.folder + '/.' + this.file + '.upload';
      module.FS.writeFile(temporary, bytes);
      module.FS.rename(temporary, this.path);
    } catch (error) {
      written = false;
    }
    if (!written || !window.indexedDB || !(await this.sync(module, false))) {
      this.note(this.texts().notStored, 'bad');
      return;
    }
    this.note(this.texts().taken(name), 'good');
  }
}

// Whether "0" in the start menu would continue the save file's bytes.
export function continues(module, bytes) {
  try {
    const pointer = module._malloc(bytes.length + 1);
    try {
      module.HEAPU8.set(bytes, pointer);
      return module._nerok_save_continues(pointer, bytes.length) === 1;
    } finally {
      module._free(pointer);
    }
  } catch (error) {
    return false; // a module that has failed
  }
}
