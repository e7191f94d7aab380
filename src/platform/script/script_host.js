// life-script.js under node: the host's files as the native life-script sees them. Runs
// after the runtime has set up its file system on node's.
(function () {
  var nodeFs = require('fs');
  var O_ACCMODE = 3, O_NONBLOCK = 2048;  // the engine's C library's values
  var rawOpen = FS.open;

  FS.open = function (path, flags, mode, suggestFD) {
    // The engine drops O_NONBLOCK, so opening a FIFO would block node for ever, for
    // writing without a reader as for reading without a writer. For writing, such a FIFO
    // is refused as the system would refuse it, and a reader found is held while the
    // engine opens it. For reading, a writer of its own is held meanwhile (with a reader
    // of its own first, for the system opens no writer without a reader): the open then
    // returns at once, and the reads find what a native read finds, the data of a writer
    // there, or at once the end of a FIFO that has none.
    var probes = [];
    var C = nodeFs.constants;
    try {
      if (typeof flags === 'number' && (flags & O_NONBLOCK)) {
        var info = null;
        try { info = nodeFs.statSync(path); } catch (e) { /* the engine's open reports it */ }
        if (info && info.isFIFO()) {
          try {
            if ((flags & O_ACCMODE) === 0) probes.push(nodeFs.openSync(path, C.O_RDONLY | C.O_NONBLOCK));
            probes.push(nodeFs.openSync(path, C.O_WRONLY | C.O_NONBLOCK));
          } catch (e) {
            throw new FS.ErrnoError(ERRNO_CODES[e.code] || ERRNO_CODES.EIO);
          }
        }
      }
      var stream = rawOpen(path, flags, mode, suggestFD);
      // The engine reads and writes every file at a position, which a pipe, a FIFO or a
      // device refuses (ESPIPE): those are streams.
      if (stream && stream.nfd !== undefined && !nodeFs.fstatSync(stream.nfd).isFile()) stream.seekable = false;
      return stream;
    } finally {
      probes.reverse().forEach(function (fd) { nodeFs.closeSync(fd); });
    }
  };

  // Past the file-size limit the write fails with EFBIG, as natively with SIGXFSZ held back.
  process.on('SIGXFSZ', function () {});
})();
