// The npm `onvif` client against tools/onvif_sim.py: connects, then prints
// what it learnt of the media services, the profiles and one stream address
// per transport, one "key: value" line each. Exit 1 on any error.
//
// Usage: node onvif_npm_media2.js HOST PORT USER PASSWORD
'use strict';
const { Cam } = require('onvif');

const [host, port, username, password] = process.argv.slice(2);
function fail(what, err) {
  console.log(`error: ${what}: ${err && err.message ? err.message : err}`);
  process.exit(1);
}
const cam = new Cam({ hostname: host, port: Number(port), username, password, timeout: 10000 },
  function (err) {
    if (err) fail('connect', err);
    console.log(`media: ${this.uri.media ? 'yes' : 'no'}`);
    console.log(`media2: ${this.media2Support && this.uri.media2 ? 'yes' : 'no'}`);
    this.getCapabilities((cerr, caps) => {
      if (cerr) fail('capabilities', cerr);
      console.log(`capabilities media: ${caps.media ? 'yes' : 'no'}`);
      profilesAndStreams.call(this);
    });
  });

function profilesAndStreams() {
  this.getProfiles((perr, profiles) => {
    if (perr) fail('profiles', perr);
    console.log(`profiles: ${profiles.map((p) => p.$.token).join(' ')}`);
    const token = profiles[0].$.token;
    this.getStreamUri({ protocol: 'UDP', profileToken: token }, (uerr, udp) => {
      if (uerr) fail('stream UDP', uerr);
      console.log(`stream UDP: ${udp.uri}`);
      this.getStreamUri({ protocol: 'RTSP', profileToken: token }, (rerr, rtsp) => {
        if (rerr) fail('stream RTSP', rerr);
        console.log(`stream RTSP: ${rtsp.uri}`);
      });
    });
  });
}
void cam;
