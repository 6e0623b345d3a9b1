// The npm `onvif` client's event pull against tools/onvif_sim.py in its
// pull-point-only mode: connects, listens for events (the client makes a
// pull point and pulls it), raises a motion alarm on the device once the
// first pull is held, and prints the event that comes as
// "event: TOPIC State=VALUE". Exit 1 on any error or when none comes.
//
// Usage: node onvif_npm_events.js HOST PORT USER PASSWORD
'use strict';
const http = require('http');
const { Cam } = require('onvif');

const [host, port, username, password] = process.argv.slice(2);
function fail(what, err) {
  console.log(`error: ${what}: ${err && err.message ? err.message : err}`);
  process.exit(1);
}

function control(method, path, body, done) {
  const req = http.request({ host, port: Number(port), path, method }, (res) => {
    let text = '';
    res.on('data', (d) => { text += d; });
    res.on('end', () => done(text));
  });
  req.on('error', (e) => fail(path, e));
  req.end(body || undefined);
}

const motion = '<tt:Message UtcTime="2023-05-01T12:34:56Z" PropertyOperation="Changed">' +
  '<tt:Source><tt:SimpleItem Name="VideoSourceToken" Value="VideoSource_1"/></tt:Source>' +
  '<tt:Data><tt:SimpleItem Name="State" Value="true"/></tt:Data></tt:Message>';

// Raised once the device holds the client's first pull.
function raiseWhenPulled() {
  control('GET', '/__sim/log', null, (text) => {
    if (!JSON.parse(text).some((e) => e.op === 'PullMessages')) {
      setTimeout(raiseWhenPulled, 100);
      return;
    }
    control('POST', '/__sim/notify', JSON.stringify(
      { messages: [{ topic: 'tns1:VideoSource/MotionAlarm', message: motion }] }), () => {});
  });
}

new Cam({ hostname: host, port: Number(port), username, password, timeout: 70000 },
  function (err) {
    if (err) fail('connect', err);
    this.on('eventsError', (e) => fail('events', e));
    this.on('event', (message) => {
      const topic = message.topic && message.topic._ ? message.topic._ : message.topic;
      const item = message.message.message.data.simpleItem;
      const items = Array.isArray(item) ? item : [item];
      const state = items.map((i) => `${i.$.Name}=${i.$.Value}`).join(' ');
      console.log(`event: ${topic} ${state}`);
      process.exit(0);
    });
    raiseWhenPulled();
  });
setTimeout(() => fail('event', 'none came'), 50000);
