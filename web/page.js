// Ahead of the game's own code on the page (--pre-js). The data folder (save
// file, preferences) lives in the browser's IndexedDB: read in before main
// starts, written back after each file the game writes (files.cpp calls
// Module.ovSyncFiles).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = ENV.HOME ? ENV.HOME + '/.local/share/ostrevine' : '/home/web_user/.local/share/ostrevine';
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('ov-load-files');
  FS.syncfs(true, function (err) {
    if (err) console.error('ostrevine: cannot read the stored files: ' + err);
    removeRunDependency('ov-load-files');
  });
});

// One store at a time; writes during one are stored by the next.
var ovSyncing = false;
var ovSyncAgain = false;
Module.ovSyncFiles = function () {
  if (ovSyncing) {
    ovSyncAgain = true;
    return;
  }
  ovSyncing = true;
  FS.syncfs(false, function (err) {
    ovSyncing = false;
    if (err) console.error('ostrevine: cannot store the files: ' + err);
    else if (Module.ovStored) Module.ovStored();
    if (ovSyncAgain) {
      ovSyncAgain = false;
      Module.ovSyncFiles();
    }
  });
};
