// A real audio server for the benchmark: Debian's PulseAudio with one null sink, started here in
// a runtime folder of its own (so that it meets no other server on the machine), and a capture
// of what reaches that sink, read with parec from the sink's monitor.
//
// The capture's samples are placed on the wall clock (performance.timeOrigin plus
// performance.now(), the clock a page's performance.timeOrigin plus event.timeStamp is on): the
// sink plays in real time, so its sample n went by at origin + n / rate. Each run of samples
// reaches us at the earliest when its last sample has been played, so every arrival bounds the
// origin from above; the lowest of these bounds over the whole capture is the origin, to within
// the shortest hand-over from the sink to this process (a millisecond or two, the same for every
// page measured).
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const kCaptureRateHz = 48000;
const kSinkName = "kazootron_bench";

const wallNow = () => performance.timeOrigin + performance.now();

function waitForExit(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once("exit", resolve);
  });
}

// Starts the server; `env` is what a browser needs to play into it.
export async function startNullSink() {
  const runtime = mkdtempSync(join(tmpdir(), "kazootron-pulse-"));
  const socket = join(runtime, "native");
  // Its own folders for everything, the cookie among them, and no configuration but ours.
  const serverEnv = { ...process.env, XDG_RUNTIME_DIR: runtime, HOME: runtime, XDG_CONFIG_HOME: runtime };
  const server = spawn("pulseaudio", [
    "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr",
    `--load=module-null-sink sink_name=${kSinkName} format=float32le rate=${kCaptureRateHz} channels=2`,
    `--load=module-native-protocol-unix auth-anonymous=1 socket=${socket}`,
  ], { env: serverEnv, stdio: ["ignore", "ignore", "pipe"] });
  let log = "";
  server.stderr.on("data", (chunk) => { log += chunk; });
  const env = { PULSE_SERVER: `unix:${socket}`, XDG_RUNTIME_DIR: runtime };
  const clientEnv = { ...process.env, ...env };
  // Up once pactl can talk to it.
  for (let attempt = 0; ; ++attempt) {
    if (server.exitCode !== null) throw new Error(`pulseaudio stopped: ${log.trim()}`);
    const status = await new Promise((resolve) => {
      const probe = spawn("pactl", ["info"], { env: clientEnv, stdio: "ignore" });
      probe.on("exit", resolve);
      probe.on("error", () => resolve(-1));
    });
    if (status === 0) break;
    if (attempt === 50) throw new Error(`pulseaudio did not answer: ${log.trim()}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const stop = () => server.kill();
  process.on("exit", stop);
  return {
    env,
    pid: server.pid,
    // A capture of the sink, until stop() gives back its samples and their origin.
    startCapture() {
      const parec = spawn("parec", [
        `--device=${kSinkName}.monitor`, "--format=float32le", `--rate=${kCaptureRateHz}`, "--channels=1",
        "--raw", "--latency-msec=2", "--process-time-msec=1",
      ], { env: clientEnv, stdio: ["ignore", "pipe", "pipe"] });
      const chunks = [];
      let bytes = 0;
      let originMs = Infinity;
      parec.stdout.on("data", (chunk) => {
        const arrived = wallNow();
        bytes += chunk.length;
        chunks.push(chunk);
        const samples = Math.floor(bytes / 4);
        originMs = Math.min(originMs, arrived - (samples / kCaptureRateHz) * 1000);
      });
      let errors = "";
      parec.stderr.on("data", (chunk) => { errors += chunk; });
      return {
        async stop() {
          parec.kill();
          await waitForExit(parec);
          const whole = Buffer.concat(chunks);
          const length = Math.floor(whole.length / 4) * 4;
          // Copied out, as a Float32Array needs its bytes on a four-byte boundary.
          const samples = new Float32Array(whole.buffer.slice(whole.byteOffset, whole.byteOffset + length));
          if (samples.length === 0) throw new Error(`parec captured nothing: ${errors.trim()}`);
          return { samples, originMs };
        },
      };
    },
    async close() {
      process.off("exit", stop);
      server.kill();
      await waitForExit(server);
      rmSync(runtime, { recursive: true, force: true });
    },
  };
}

// A sample this far from zero is a tone (the game's and the floor's are square waves far
// louder); the output is silent between tones.
const kSounding = 0.02;
const kQuietBeforeMs = 100;

// From a key at `keyMs` on the wall clock to the first sounding sample after it, in ms; null
// where the capture was not quiet just before the key (an earlier tone still playing) or has
// no tone after it.
export function keyToToneMs({ samples, originMs }, keyMs) {
  const keyIndex = Math.ceil(((keyMs - originMs) / 1000) * kCaptureRateHz);
  const quietFrom = keyIndex - Math.round((kQuietBeforeMs / 1000) * kCaptureRateHz);
  if (quietFrom < 0 || keyIndex >= samples.length) return null;
  for (let index = quietFrom; index < keyIndex; ++index) {
    if (Math.abs(samples[index]) > kSounding) return null;
  }
  for (let index = keyIndex; index < samples.length; ++index) {
    if (Math.abs(samples[index]) > kSounding) return originMs + (index / kCaptureRateHz) * 1000 - keyMs;
  }
  return null;
}
