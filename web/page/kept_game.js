// The kept game: the module writes a snapshot of the game beside the saved
// game each time it waits in a menu where the player could save (see
// src/web/browser_keeper.cpp), so that a tab the browser throws away in the
// background loses nothing. This puts it into the browser's storage behind
// any save, without the game waiting, and offers it on the next visit
// beside the terminal. The offer's controls only send to the game: a call
// that makes its next load read the kept game, then the key "0". The
// module names the kept game's file beside the save file (openSaves).

export class KeptGame {
  constructor({ offer, continueButton, discardButton, input, saves, continues, notes, texts,
                afterControl }) {
    Object.assign(this, { offer, input, saves, continues, notes, texts });
    // The module of the game now running, once its folder is open.
    this.module = null;
    // The offer was taken; "0" goes to the start menu once it waits.
    this.continuing = false;
    this.failureNoted = false;
    continueButton.addEventListener('click', () => {
      this.continuing = true;
      this.continueWhenWaiting();
      afterControl();
    });
    discardButton.addEventListener('click', () => {
      this.show(false);
      this.module?._nerok_discard_kept();
      afterControl();
    });
    // Asked once the game has gone to sleep in its wait, not while it
    // announces the wait.
    input.onWanted((wanted) => {
      if (wanted && this.continuing) queueMicrotask(() => this.continueWhenWaiting());
    });
  }

  show(shown) {
    this.offer.hidden = !shown;
    if (!shown) this.continuing = false;
  }

  // A game's module has brought its folder from the browser's storage: a
  // kept game is offered when it is newer than the save (every save drops
  // it, but a tab may be gone before that reached the storage) and the
  // game can continue it.
  look(module, folder, file, keptFile) {
    this.module = module;
    this.show(false);
    const node = (name) => module.FS.analyzePath(folder + '/' + name).object;
    const kept = node(keptFile);
    const save = node(file);
    if (!kept || (save && save.timestamp >= kept.timestamp)) return;
    try {
      this.show(this.continues(module, module.FS.readFile(folder + '/' + keptFile)));
    } catch (error) {
      // Not readable: not offered, and dropped with the next new game.
    }
  }

  continueWhenWaiting() {
    const module = this.module;
    if (!this.continuing || !module || !this.input.wanted) return;
    if (module._nerok_continue_kept() !== 1) return; // not the start menu yet
    this.show(false);
    this.input.push('0');
  }

  // The module says what became of the kept game: 'written', 'removed',
  // 'continued' or 'failed' (a snapshot that could not be written).
  changed(module, what) {
    if (module !== this.module) return;
    this.show(false);
    if (what === 'failed') this.failed();
    if (what !== 'written' && what !== 'removed') return;
    // A storage that does not answer at all is left to the saves: waits
    // for it here would come before the next save's.
    if (this.saves.reachable === false) return;
    // Once more when the storage refuses: a file that the game removes
    // while a write is under way makes that write fail, and the next one,
    // begun afresh, finds the folder as it is now.
    const persist = () => this.saves.persist(module).catch(() => false);
    persist()
      .then((stored) => stored || persist())
      .then((stored) => (stored ? this.stored() : this.failed()));
  }

  // Noted once: the game goes on as if nothing happened. Not while the
  // page says that the browser's storage fails, which "9" then meets too.
  failed() {
    if (this.failureNoted || this.saves.troubled) return;
    this.failureNoted = true;
    this.notes.show('kept', this.texts().keptNotStored, 'bad');
  }

  stored() {
    this.failureNoted = false;
    this.notes.clear('kept');
  }
}
