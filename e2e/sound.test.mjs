// Sound in the real web view: the page may start audio without a click, and the ambient
// recordings decode through WebKit's own decoder into loops that wrap without a seam. The loops
// themselves play in the host, into the desktop's sound server, and nothing puts a media player on the
// session bus.
import assert from 'node:assert/strict'
import { execFile, spawn } from 'node:child_process'
import { readFileSync } from 'node:fs'
import { describe, it } from 'node:test'
import { promisify } from 'node:util'
import { By } from 'selenium-webdriver'
import { watchBusNames } from './harness/bus.mjs'
import { inTimer, waitForMainTimer } from './harness/database.mjs'
import { useApp } from './harness/fixture.mjs'
import { clickOnceReachable, hostValue } from './harness/page.mjs'
import { waitFor } from './harness/procs.mjs'
import { listenToSink, soundServerFor } from './harness/soundServer.mjs'

const LENGTHS = { rain: 90, ocean: 90, wind: 56, fire: 35 }
const assetPath = (kind) => new URL(`../ui/assets/${kind}.m4a`, import.meta.url)

// Runs in the page: decodes one recording at 44.1 kHz, then compares what the loop plays right
// after it wraps (from max(2 s, length - 1 s) back to 1 s) with how the recording itself goes on
// there, below ~1.5 kHz where the codec keeps the waveform, and the jump at the wrap with the
// recording's ordinary sample-to-sample steps.
const DECODE = `
  const [base64, done] = arguments;
  (async () => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)).buffer;
    const audio = await new OfflineAudioContext(1, 1, 44100).decodeAudioData(bytes);
    const data = audio.getChannelData(0);
    const rate = audio.sampleRate;
    const loopStart = rate;
    const loopEnd = Math.round(Math.max(2, audio.duration - 1) * rate);
    const smooth = (at) => {
      let sum = 0;
      for (let k = 0; k < 31; k++) sum += (16 - Math.abs(k - 15)) * data[at + k];
      return sum / 256;
    };
    let mismatch = 0, level = 0;
    for (let j = 0; j < 4096 && loopEnd + j + 31 < data.length; j++) {
      mismatch += (smooth(loopStart + j) - smooth(loopEnd + j)) ** 2;
      level += smooth(loopEnd + j) ** 2;
    }
    const steps = [];
    for (let i = loopStart; i < loopEnd - 1; i++) steps.push(Math.abs(data[i + 1] - data[i]));
    steps.sort((a, b) => a - b);
    return {
      channels: audio.numberOfChannels,
      rate,
      length: audio.length,
      continuationDb: 10 * Math.log10(mismatch / level),
      seamStep: Math.abs(data[loopStart] - data[loopEnd - 1]),
      p999Step: steps[Math.floor(steps.length * 0.999)],
    };
  })().then(done, (error) => done({ error: String(error) }));
`

describe('sound in the web view', () => {
  const app = useApp()

  it('lets the page run an audio context without a user gesture', async () => {
    const state = await app.webdriver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const context = new AudioContext();
      const wait = new Promise((resolve) => setTimeout(resolve, 3000));
      Promise.race([context.resume(), wait]).then(() => done(context.state), (e) => done('error: ' + e));
    `)
    assert.equal(state, 'running')
  })

  for (const [kind, seconds] of Object.entries(LENGTHS)) {
    it(`decodes ${kind} to a mono ${seconds} s loop that goes on after its wrap as the recording does`, async () => {
      const base64 = readFileSync(assetPath(kind)).toString('base64')
      const found = await app.webdriver.executeAsyncScript(DECODE, base64)
      const label = `${kind}: ${JSON.stringify(found)}`
      console.log(label)
      assert.equal(found.error, undefined, label)
      assert.equal(found.channels, 1, label)
      // GStreamer cuts at the container's duration in nanoseconds; its rounding may keep one more sample.
      assert.ok(Math.abs(found.length - seconds * 44100) <= 1, label)
      // Off by a few samples, the two sides of the wrap would be unrelated noise (about +3 dB).
      assert.ok(found.continuationDb < -6, label)
      assert.ok(found.seamStep <= found.p999Step, label)
    })
  }

  it('serves every recording the built page names, byte for byte', async (t) => {
    const served = await app.webdriver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      (async () => {
        const code = await (await fetch(document.querySelector('script[type="module"]').src)).text();
        const found = {};
        for (const [url, kind] of code.matchAll(/\\/assets\\/(rain|ocean|wind|fire)-[\\w-]+\\.m4a/g)) {
          const response = await fetch(url);
          found[kind] = { url, status: response.status, size: (await response.arrayBuffer()).byteLength };
        }
        return found;
      })().then(done, (error) => done({ error: String(error) }));
    `)
    assert.equal(served.error, undefined, JSON.stringify(served))
    if (Object.keys(served).length === 0) {
      t.skip('the built page plays no recording yet: nothing imports the sound engine')
      return
    }
    assert.deepEqual(Object.keys(served).sort(), Object.keys(LENGTHS).sort(), JSON.stringify(served))
    for (const [kind, { status, size }] of Object.entries(served)) {
      assert.equal(status, 200, `${kind}: ${JSON.stringify(served[kind])}`)
      assert.equal(size, readFileSync(assetPath(kind)).length, kind)
    }
  })
})

describe('the ambient loop, played by the host into the sound server', () => {
  const app = useApp({
    beforeLaunch: async (stage) => {
      await soundServerFor(stage)
    },
  })
  const env = () => app.stage.env
  const streams = async () => {
    const { stdout } = await promisify(execFile)('pactl', ['list', 'sink-inputs'], { env: env() })
    return stdout.split('application.name = "Ombrel"').length - 1
  }
  // The root mean square, in 16-bit steps, of half a second of what the null sink plays.
  const level = () =>
    new Promise((resolve, reject) => {
      const want = 44100 // bytes: 0.5 s of mono 16-bit at 44.1 kHz
      const recorder = spawn(
        'parec',
        ['--device=bench.monitor', '--raw', '--format=s16le', '--channels=1', '--rate=44100'],
        { env: env(), stdio: ['ignore', 'pipe', 'pipe'] },
      )
      const chunks = []
      let got = 0
      recorder.stdout.on('data', (chunk) => {
        chunks.push(chunk)
        got += chunk.length
        if (got < want) return
        recorder.kill()
        const samples = Buffer.concat(chunks).subarray(0, want)
        let sum = 0
        for (let i = 0; i < want; i += 2) sum += samples.readInt16LE(i) ** 2
        resolve(Math.sqrt(sum / (want / 2)))
      })
      recorder.once('error', reject)
    })
  const levelBecomes = (test, what) => {
    let seen = null
    return waitFor(async () => test((seen = await level())), {
      timeoutMs: 15000,
      what: `${what} (last level ${seen})`,
    })
  }

  it('plays a recording and the noise only while asked, at the volume asked, and then lets go', async () => {
    assert.equal(await streams(), 0)
    for (const [kind, gain] of [
      ['rain', 0.35],
      ['noise', 0.12],
    ]) {
      await hostValue(app.webdriver, 'play_ambient', { kind, gain, volume: 0.8 })
      await levelBecomes((rms) => rms > 100, `${kind} heard`)
      assert.equal(await streams(), 1, kind)
      await hostValue(app.webdriver, 'set_ambient_volume', { volume: 0 })
      await levelBecomes((rms) => rms < 5, `${kind} at the floor level`)
      await hostValue(app.webdriver, 'stop_ambient')
      // Released 1.7 s after the stop: the host's stream to the server goes with it.
      await waitFor(async () => (await streams()) === 0, { timeoutMs: 10000, what: `${kind} let go` })
    }
  })
})

describe('a session with a loop, as the desktop sees it', () => {
  const app = useApp({
    beforeLaunch: async (stage) => {
      await soundServerFor(stage)
      return {
        sound: await listenToSink({ registry: stage.registry, env: stage.env }),
        names: await watchBusNames(stage),
      }
    },
  })

  it('plays the chosen loop on the sound server and puts no media player on the session bus', async () => {
    const { webdriver } = app
    const { sound, names } = app.prepared
    await waitForMainTimer(webdriver)
    // Rain, chosen in the composer as a person would.
    await hostValue(webdriver, 'shell:emit', { event: 'tray:command', payload: 'start' })
    const rainButton = By.xpath('//button[@aria-label="Rain"]')
    await clickOnceReachable(webdriver, rainButton, 'Rain in the composer')
    const rain = await webdriver.findElement(rainButton)
    await waitFor(async () => (await rain.getAttribute('aria-checked')) === 'true', { what: 'Rain chosen' })
    const started = Date.now()
    await inTimer(webdriver, "timer.start('Rain', 25)")
    // The start chime is over 0.8 s after the start: sound after that is the loop.
    const loopFrom = started + 1500
    await waitFor(() => Date.now() > loopFrom && sound.loudness(loopFrom) > 0.01, {
      timeoutMs: 15000,
      what: 'the rain loop on the sound server',
    })
    // A pause and a resume change the sound's state twice more, as a desktop's player would hear.
    await inTimer(webdriver, 'timer.pause()')
    await inTimer(webdriver, 'timer.resume()')
    const resumed = Date.now() + 500
    await waitFor(() => Date.now() > resumed && sound.loudness(resumed) > 0.01, {
      timeoutMs: 15000,
      what: 'the loop again after the resume',
    })
    assert.ok((await sound.players()).length > 0)
    assert.deepEqual(
      names.owned.filter((name) => name.startsWith('org.mpris.MediaPlayer2.')),
      [],
      `names taken on the bus: ${names.owned.join(', ')}`,
    )
  })
})
