#!/usr/bin/env node
// life-script for node: runs the SIMD128 build where this engine validates SIMD, the
// portable one otherwise; LIFE_SCRIPT_SIMD=0 forces the portable one (as ?simd=0 on the
// page). Both read the arguments and set the exit status themselves.
'use strict';
const path = require('node:path');

// The smallest module with a SIMD128 instruction: an engine without SIMD refuses it.
const kSimdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0,
  65, 0, 253, 15, 253, 98, 11]);
const simd = process.env.LIFE_SCRIPT_SIMD !== '0' && WebAssembly.validate(kSimdProbe);
require(path.join(__dirname, simd ? 'life-script-simd.js' : 'life-script-portable.js'));
