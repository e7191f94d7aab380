// life-script.js under node: the host's files as the native life-script sees them. Runs
// after the runtime has set up its file system on node's.
(function () {
  var nodeFs = require('fs');
  var O_ACCMODE = 3, O_NONBLOCK = 2048;  // the engine's C library's values
  var rawOpen = FS.open;

  FS.open = function (path, flags, mode, suggestFD) {
    // The engine drops O_NONBLOCK, so a FIFO without a reader would block node for ever:
    // such a FIFO is refused as the system would refuse it, and a reader found is held
    // while the engine opens it.
    var probe = null;
    if (typeof flags === 'number' && (flags & O_NONBLOCK) && (flags & O_ACCMODE) !== 0) {
      var info = null;
      try { info = nodeFs.statSync(path); } catch (e) { /* the engine's open reports it */ }
      if (info && info.isFIFO()) {
        try {
          probe = nodeFs.openSync(path, nodeFs.constants.O_WRONLY | nodeFs.constants.O_NONBLOCK);
        } catch (e) {
          throw new FS.ErrnoError(ERRNO_CODES[e.code] || ERRNO_CODES.EIO);
        }
      }
    }
    try {
      var stream = rawOpen(path, flags, mode, suggestFD);
      // The engine reads and writes every file at a position, which a pipe, a FIFO or a
      // device refuses (ESPIPE): those are streams.
      if (stream && stream.nfd !== undefined && !nodeFs.fstatSync(stream.nfd).isFile()) stream.seekable = false;
      return stream;
    } finally {
      if (probe !== null) nodeFs.closeSync(probe);
    }
  };

  // Past the file-size limit the write fails with EFBIG, as natively with SIGXFSZ held back.
  process.on('SIGXFSZ', function () {});
})();
