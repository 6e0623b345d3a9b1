// The npm `onvif` client's way to a first stream address, timed: connect
// (the client's own start-up requests), GetProfiles, GetStreamUri of the
// first profile. Prints "npm seconds=<s> uri=<address>"; exit 1 on any
// error.
//
// Usage: node onvif_npm_login.js HOST PORT USER PASSWORD
'use strict';
const { Cam } = require('onvif');

const [host, port, username, password] = process.argv.slice(2);
function fail(what, err) {
  console.log(`error: ${what}: ${err && err.message ? err.message : err}`);
  process.exit(1);
}
const start = process.hrtime.bigint();
const cam = new Cam({ hostname: host, port: Number(port), username, password, timeout: 10000 },
  function (err) {
    if (err) fail('connect', err);
    this.getProfiles((perr, profiles) => {
      if (perr) fail('profiles', perr);
      const token = profiles[0].$.token;
      this.getStreamUri({ protocol: 'RTSP', profileToken: token }, (uerr, stream) => {
        if (uerr) fail('stream', uerr);
        const seconds = Number(process.hrtime.bigint() - start) / 1e9;
        console.log(`npm seconds=${seconds.toFixed(3)} uri=${stream.uri}`);
        process.exit(0);
      });
    });
  });
void cam;
