// The saved game: kept in the browser's storage (IndexedDB, through the
// module's IDBFS), downloaded as a file, and brought in from one.

// A save file is a few kilobytes; anything much larger is something else.
const MAX_SAVE_SIZE = 1 << 20;
const SAVE_FILE = 'save.txt';

export class Saves {
  constructor({ download, upload, chooser, note, texts, afterControl }) {
    this.note = note;
    this.texts = texts;
    // The module whose file system holds the saved game (the current
    // game's), and the folder of it there.
    this.module = null;
    this.folder = null;
    // One write to the browser's storage at a time.
    this.persisting = Promise.resolve();
    this.links = [download, upload];
    this.enable(false);

    download.addEventListener('click', (event) => {
      event.preventDefault();
      this.download();
      afterControl();
    });
    upload.addEventListener('click', (event) => {
      event.preventDefault();
      if (this.module) chooser.click();
      else afterControl();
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
    return this.folder + '/' + SAVE_FILE;
  }

  enable(enabled) {
    for (const link of this.links) {
      if (enabled) link.removeAttribute('aria-disabled');
      else link.setAttribute('aria-disabled', 'true');
    }
  }

  sync(module, fromStorage) {
    return new Promise((resolve) => {
      module.FS.syncfs(fromStorage, (error) => resolve(!error));
    });
  }

  // Brings the stored game into the module's file system.
  open(module, folder) {
    const opened = () => {
      this.module = module;
      this.folder = folder;
      this.enable(true);
    };
    module.FS.mkdir(folder);
    if (!window.indexedDB) {
      // Saves then last only as long as the page; "9" says they failed.
      this.note(this.texts().noStorage, 'bad');
      opened();
      return Promise.resolve();
    }
    module.FS.mount(module.FS.filesystems.IDBFS, {}, folder);
    return this.sync(module, true).then((ok) => {
      if (!ok) this.note(this.texts().unreadable, 'bad');
      opened();
    });
  }

  persist(module) {
    if (!window.indexedDB) return Promise.resolve(false);
    const done = this.persisting.then(() => this.sync(module, false));
    this.persisting = done.catch(() => false);
    return done;
  }

  stored() {
    try {
      return this.module.FS.readFile(this.path);
    } catch (error) {
      return null;
    }
  }

  download() {
    const data = this.module && this.stored();
    if (!data) {
      this.note(this.texts().noSave, 'bad');
      return;
    }
    const url = URL.createObjectURL(new Blob([data], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = SAVE_FILE;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // A save file from the player: checked by the game's own loader, and
  // stored only when "0" in the start menu would continue it. It replaces
  // the stored one in a single step (written beside it, then renamed).
  async bringIn(file) {
    const module = this.module;
    const bytes = file.size <= MAX_SAVE_SIZE ? new Uint8Array(await file.arrayBuffer()) : null;
    if (!bytes || !continues(module, bytes)) {
      this.note(this.texts().refused(file.name), 'bad');
      return;
    }
    let written = true;
    try {
      const temporary = this.folder + '/.' + SAVE_FILE + '.upload';
      module.FS.writeFile(temporary, bytes);
      module.FS.rename(temporary, this.path);
    } catch (error) {
      written = false;
    }
    if (!written || !(await this.persist(module))) {
      this.note(this.texts().notStored, 'bad');
      return;
    }
    this.note(this.texts().taken(file.name), 'good');
  }
}

// Whether "0" in the start menu would continue the save file's bytes.
export function continues(module, bytes) {
  const pointer = module._malloc(bytes.length + 1);
  try {
    module.HEAPU8.set(bytes, pointer);
    return module._nerok_save_continues(pointer, bytes.length) === 1;
  } finally {
    module._free(pointer);
  }
}
