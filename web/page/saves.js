// The saved game: kept in the browser's storage (IndexedDB, through the
// module's IDBFS), downloaded as a file, and brought in from one.
//
// Every use of the storage (opening it for a game, a save, an upload, a
// download) waits in one queue, so that none runs beside another; and each
// goes to the current game's module only. The folder and files are the
// module's (openSaves).
//
// The browser may never answer: a request to open the database that never
// ends, or a write refused for lack of space, which the module's IDBFS
// (Emscripten 3.1.6) never reports. So each use of the storage, the page's
// and the module's own (an fsync), ends within STORAGE_BOUND_MS, as failed
// when the browser has not answered by then (an answer after that changes
// nothing), and the queue goes on.

// A save file is a few kilobytes; anything much larger is something else.
const MAX_SAVE_SIZE = 1 << 20;
const STORAGE_BOUND_MS = 10000;

export class Saves {
  constructor({ download, upload, chooser, notes, texts, afterControl }) {
    this.notes = notes;
    this.texts = texts;
    // The current game's module, and once its storage is open the folder
    // and the files of the saved game and of the kept game there.
    this.module = null;
    this.folder = null;
    this.file = null;
    this.keptFile = null;
    // Whether the browser's storage answered the last time it was asked,
    // and whether the page says that something is wrong with it.
    this.reachable = true;
    this.troubled = false;
    // Called once an upload is stored (it replaces the kept game too).
    this.onTaken = () => {};
    this.queue = Promise.resolve();
    // Uploads that came while no game's storage was open (between the
    // games): taken into the next one as soon as it is open.
    this.waiting = [];
    // Whether an upload is taken now: not while a game is under way, which
    // would overwrite it with its next save.
    this.uploadsTaken = false;
    this.buttons = [download, upload];
    this.enable(false);

    download.addEventListener('click', () => {
      if (download.ariaDisabled !== 'true') this.download();
      afterControl();
    });
    upload.addEventListener('click', () => {
      if (upload.ariaDisabled === 'true') {
        afterControl();
      } else if (this.folder && this.uploadsTaken) {
        chooser.click();
      } else {
        this.notes.show('uploadWhen', this.texts().uploadWhen, 'bad');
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
    for (const button of this.buttons) {
      if (enabled) button.removeAttribute('aria-disabled');
      else button.setAttribute('aria-disabled', 'true');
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
    if (taken) this.notes.clear('uploadWhen');
  }

  // Brings the folder from the browser's storage (fromStorage) or puts it
  // there: true once the browser has answered that it did, false when it
  // failed or has not answered within the bound.
  sync(module, fromStorage) {
    return new Promise((resolve) => {
      try {
        module.FS.syncfs(fromStorage, (error) => resolve(!error));
      } catch (error) {
        resolve(false);
      }
    }).then((done) => {
      this.answered(module, done, fromStorage);
      return done;
    });
  }

  // What is wrong with the browser's storage, said in a note of its own
  // (which goes once it works again): it cannot be reached, or it refused
  // a write (a full storage does). `troubled` while the note shows.
  answered(module, done, fromStorage) {
    if (module !== this.module) return;
    this.reachable = done || reachedDatabase(module, this.folder);
    this.troubled = !done && (!this.reachable || !fromStorage);
    if (!this.reachable) {
      this.notes.show('storage', this.texts().noStorage, 'bad');
    } else if (this.troubled) {
      this.notes.show('storage', this.texts().storageRefused, 'bad');
    } else if (done) {
      this.notes.clear('storage');
    }
  }

  // Brings the stored game into the module's file system: true when the
  // folder is there to hold the saves.
  open(module, folder, file, keptFile) {
    return this.enqueue(async () => {
      if (module !== this.module) return false;
      try {
        module.FS.mkdir(folder);
        if (!window.indexedDB) {
          // Saves last only as long as the game; "9" says they failed.
          this.reachable = false;
          this.troubled = true;
          this.notes.show('storage', this.texts().noStorage, 'bad');
        } else {
          const storage = module.FS.filesystems.IDBFS;
          boundStorage(storage);
          module.FS.mount(storage, {}, folder);
          this.folder = folder;
          if (!(await this.sync(module, true)) && this.reachable) {
            this.notes.show('storage', this.texts().unreadable, 'bad');
          }
        }
      } catch (error) {
        this.notes.show('storage', this.texts().unreadable, 'bad');
        return false;
      }
      if (module !== this.module) return false;
      Object.assign(this, { folder, file, keptFile });
      this.enable(true);
      for (const upload of this.waiting.splice(0)) await upload();
      return true;
    }, false);
  }

  persist(module) {
    if (!window.indexedDB) return Promise.resolve(false);
    return this.enqueue(async () => {
      if (module !== this.module || this.folder === null) return false;
      const stored = await this.sync(module, false);
      // What these notes said no longer holds.
      if (stored) this.notes.clear('download', 'upload');
      return stored;
    }, false);
  }

  download() {
    this.enqueue(() => {
      const data = this.stored();
      if (!data) {
        this.notes.show('download', this.texts().noSave, 'bad');
        return;
      }
      this.notes.clear('download');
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
      this.notes.show('uploadWhen', this.texts().uploadWhen, 'bad');
      return;
    }
    if (!bytes || !continues(module, bytes)) {
      this.notes.show('upload', this.texts().refused(name), 'bad');
      return;
    }
    let written = true;
    try {
      const temporary = this.folder + '/.' + this.file + '.upload';
      module.FS.writeFile(temporary, bytes);
      module.FS.rename(temporary, this.path);
      // The player chose this game: an older kept one would otherwise be
      // offered over it, and its first save would overwrite it.
      if (module.FS.analyzePath(this.folder + '/' + this.keptFile).exists) {
        module.FS.unlink(this.folder + '/' + this.keptFile);
      }
    } catch (error) {
      written = false;
    }
    if (!written || !window.indexedDB || !(await this.sync(module, false))) {
      this.notes.show('upload', this.texts().notStored, 'bad');
      return;
    }
    this.onTaken();
    this.notes.show('upload', this.texts().taken(name), 'good');
  }
}

// Whether the module's storage has opened the folder's database: when it
// has not, the browser's storage is out of reach (refused, or no answer).
function reachedDatabase(module, folder) {
  return folder !== null && Boolean(module.FS.filesystems.IDBFS.dbs[folder]);
}

// Makes every use of the module's IDBFS (its syncfs, which the page and an
// fsync in the module call) end within the bound, its callback called once;
// while the database has not answered its opening, at once.
// IDBFS waits for a write's transaction to complete or to report an error,
// but a transaction that the browser aborts as a whole (QuotaExceededError,
// when the storage is full) does neither; so the abort ends the write as
// failed at once. The one transaction that reconcile opens is watched (it
// opens it at once, before returning).
function boundStorage(storage) {
  if (storage.nerokBounded) return;
  storage.nerokBounded = true;
  const syncfs = storage.syncfs;
  storage.syncfs = (mount, populate, callback) => {
    let answered = false;
    const once = (error) => {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      callback(error);
    };
    const timer = setTimeout(
      () => once(new Error('the browser\'s storage did not answer')), STORAGE_BOUND_MS);
    try {
      syncfs(mount, populate, once);
    } catch (error) {
      once(error);
    }
  };
  // A database whose opening has not answered within the bound: later uses
  // fail at once rather than wait as long again, until it answers after all.
  const getDB = storage.getDB;
  const silent = new Set();
  storage.getDB = (name, callback) => {
    if (!storage.dbs[name] && silent.has(name)) {
      callback(new Error('the browser\'s storage does not answer'));
      return;
    }
    const timer = setTimeout(() => silent.add(name), STORAGE_BOUND_MS);
    getDB(name, (error, db) => {
      clearTimeout(timer);
      silent.delete(name);
      callback(error, db);
    });
  };
  const reconcile = storage.reconcile;
  storage.reconcile = (source, target, callback) => {
    let answered = false;
    const once = (error) => {
      if (answered) return;
      answered = true;
      callback(error);
    };
    const db = source.type === 'remote' ? source.db : target.db;
    const open = db.transaction;
    db.transaction = function (...args) {
      const transaction = open.apply(this, args);
      transaction.addEventListener('abort', () =>
        once(transaction.error || new Error('the write was aborted')));
      return transaction;
    };
    try {
      reconcile(source, target, once);
    } catch (error) {
      once(error);
    } finally {
      delete db.transaction; // the database's own method again
    }
  };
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
