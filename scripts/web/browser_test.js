// The page played in headless Chromium through the DevTools protocol:
//   node browser_test.js SITE_DIR SHOTS_DIR
// Serves a copy of SITE_DIR on 127.0.0.1, loads the page, drags across the
// wheel to spell an answer, checks that its cells opened, that the live
// region said so and that a reload keeps them, types a second answer on the
// keyboard, checks the canvas's label, reads the manifest and its icons,
// asks Chromium whether the page can be installed, plays on with the server
// gone (the service worker's files), puts a new version on the server and
// sees it taken up at the next start, checks the notice of a browser that
// refuses storage, and writes screenshots and figures (sizes, time to first
// frame against an empty Emscripten page, drag frame times, a warm start's
// bytes) to
// SHOTS_DIR. Exits 1 on a failed check.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const site = path.resolve(process.argv[2] || "build-web/site");
const shots = path.resolve(process.argv[3] || "build-web/shots");
const repo = path.resolve(__dirname, "..", "..");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
fs.mkdirSync(shots, {recursive: true});

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, fn, what, timeout = 20000, ...args) {
  try {
    await page.waitForFunction(fn, {timeout, polling: 50}, ...args);
    return true;
  } catch (e) {
    check(false, `${what} (timed out)`);
    return false;
  }
}

const state = (page) => page.evaluate(() => window.gameState());

// Until the game runs and has drawn a few frames (or settled still sooner).
async function loaded(page) {
  return waitFor(page, () => window.gameStarted && (window.gameState().frames > 10 || window.gameState().still),
                 "the game starts");
}

// The wheel places (canvas pixels) that spell the word, each used once.
function placesFor(s, word) {
  const used = new Set();
  const out = [];
  for (const letter of Array.from(word)) {
    const i = s.places.findIndex((p, k) => !used.has(k) && p.letter === letter);
    if (i < 0) return null;
    used.add(i);
    out.push(s.places[i]);
  }
  return out;
}

// A drag from place to place in small steps, with the frame times of the
// frames drawn meanwhile.
async function drag(page, places, ratio) {
  await page.evaluate(() => {
    window.dragFrames = [];
    let last = -1;
    const sample = () => {
      const s = window.gameState();
      // Frames that drew something: the drag's own.
      if (s.frames !== last && s.lastFramePixels > 0) window.dragFrames.push(s.lastFrameMs);
      last = s.frames;
      if (window.dragFrames !== null) window.dragSampler = requestAnimationFrame(sample);
    };
    window.dragSampler = requestAnimationFrame(sample);
  });
  const at = (p) => [p.x / ratio, p.y / ratio];
  await page.mouse.move(...at(places[0]));
  await page.mouse.down();
  for (let i = 1; i < places.length; i++) {
    const [x0, y0] = at(places[i - 1]);
    const [x1, y1] = at(places[i]);
    for (let t = 1; t <= 8; t++) {
      await page.mouse.move(x0 + ((x1 - x0) * t) / 8, y0 + ((y1 - y0) * t) / 8);
      await sleep(16);
    }
  }
  await sleep(50);
  await page.mouse.up();
  return page.evaluate(() => {
    cancelAnimationFrame(window.dragSampler);
    const f = window.dragFrames;
    window.dragFrames = null;
    return f;
  });
}

// The same drag with one finger, through the DevTools protocol's touch
// events (the page emulates a touch screen).
async function touchDrag(page, places, ratio) {
  const cdp = await page.target().createCDPSession();
  const point = (p) => [{x: p.x / ratio, y: p.y / ratio, id: 1}];
  await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point(places[0])});
  for (let i = 1; i < places.length; i++) {
    for (let t = 1; t <= 8; t++) {
      const p = {x: places[i - 1].x + ((places[i].x - places[i - 1].x) * t) / 8,
                 y: places[i - 1].y + ((places[i].y - places[i - 1].y) * t) / 8};
      await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: point(p)});
      await sleep(16);
    }
  }
  await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  await cdp.detach();
}

function median(list) {
  const s = [...list].sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
}

// The site's files as the build put them together (site.js), or a new
// version of them (the same program under a new version stamp).
function siteVersion(dir) {
  return JSON.parse(fs.readFileSync(path.join(dir, "..", "site-sizes.json"), "utf8"));
}
function makeSite(dir, stamp) {
  require("child_process").execFileSync(process.execPath, [path.join(__dirname, "site.js"), dir,
    path.join(site, "..", "program"), path.join(repo, "src", "app", "web"), path.join(repo, "packaging", "icons"), stamp],
    {stdio: "ignore"});
}
function copySite(from, to) {
  fs.rmSync(to, {recursive: true, force: true});
  fs.cpSync(from, to, {recursive: true});
}

// A server for the copy of the site that the test changes; stop() takes it
// off the network (the page's next start has no server at all).
async function serveAt(dir, port = 0) {
  const server = require("./serve.js")(dir, port);
  await new Promise((r, j) => { server.once("listening", r); server.once("error", j); });
  server.stop = () => new Promise((r) => { server.closeAllConnections(); server.close(r); });
  return server;
}

// Milliseconds from navigation to the first frame on the canvas, for pages
// opened one after another in `context` (a tab each, closed after). With
// `steps`, the points of the start the game marks on the page's timeline
// (and the start of its first frame) are added to it, each the time since
// the one before.
async function firstFrame(context, url, steps) {
  const tab = await context.newPage();
  await tab.setViewport({width: 450, height: 800, deviceScaleFactor: 1});
  await tab.goto(url);
  await tab.waitForFunction(() => window.Module && Module.firstFrameAt, {timeout: 20000, polling: 20});
  const [ms, marks] = await tab.evaluate(() => [Module.firstFrameAt, [
    ...performance.getEntriesByType("mark").filter((m) => m.name.startsWith("wordgame:"))
      .map((m) => [m.name.slice(9), m.startTime]),
    ["frame-began", Module.firstFrameBegan]]]);
  if (steps) {
    let last = 0;
    for (const [name, at] of [...marks.filter(([, at]) => at).sort((a, b) => a[1] - b[1]), ["frame-drawn", ms]]) {
      (steps[name] = steps[name] || []).push(at - last);
      last = at;
    }
  }
  await sleep(200);  // the game stores what the start wrote before its tab goes
  await tab.close();
  return ms;
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "wordgame-site-"));
  const served = path.join(work, "site");
  copySite(site, served);
  let server = await serveAt(served);
  const port = server.address().port;
  const base = `http://127.0.0.1:${port}/`;
  // The yardstick of the first frame, on a server of its own (so another
  // origin: no service worker of the game's).
  const empty = await serveAt(path.join(site, "..", "empty-page"));
  const emptyBase = `http://127.0.0.1:${empty.address().port}/`;

  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "wordgame-chromium-"));
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({executablePath: chromium, headless: "new", args, ignoreDefaultArgs: true});
  const figures = {};
  try {
    // ---- what the site weighs.
    const sizes = siteVersion(site);
    figures.site = sizes.files.map((f) => ({name: f.name, raw: f.raw, gzip: f.gzip, brotli: f.brotli}));
    figures.siteTotal = sizes.total;
    console.log(`     the site: ${sizes.total.raw} bytes, ${sizes.total.gzip} gzip-compressed, ${sizes.total.brotli} brotli`);
    // What a first visit downloads to start and play: all but the meaning
    // table, which the page downloads when a meaning is first asked for.
    const meanings = sizes.files.filter((f) => /^meanings\./.test(f.name)).reduce((n, f) => n + f.gzip, 0);
    const rest = sizes.total.gzip - meanings;
    figures.siteTotal.meaningsGzip = meanings;
    figures.siteTotal.withoutMeaningsGzip = rest;
    console.log(`     the site but the meaning table: ${(rest / 1024).toFixed(1)} KB gzip-compressed ` +
                `(${rest <= 700 * 1024 ? "within" : "OVER"} the goal of 700 KB; the meaning table ${(meanings / 1024).toFixed(1)} KB ` +
                `more, ${(sizes.total.gzip / 1024).toFixed(1)} KB in all)`);
    check(sizes.files.every((f) => /\.[0-9a-f]{10}\./.test(f.name) || ["index.html", "manifest.webmanifest", "sw.js"].includes(f.name)),
          "every file but the page, its manifest and the service worker has a content hash in its name");

    // ---- play at phone size: a drag spells an answer, a reload keeps it.
    const page = await browser.newPage();
    const consoleLines = [];
    page.on("console", (m) => {
      consoleLines.push({type: m.type(), text: m.text()});
      if (process.env.VERBOSE) console.log("page:", m.type(), m.text());
    });
    page.on("pageerror", (e) => check(false, `no page error (${e.message})`));
    await page.setViewport({width: 450, height: 800, deviceScaleFactor: 1});
    const t0 = Date.now();
    await page.goto(base + "?level=5");
    if (!(await loaded(page))) throw new Error("the page did not start");
    // The tables the page has asked for (the service worker fetches them too,
    // for offline play, once it installs).
    const tables = (tab) => tab.evaluate(() => Object.keys(Module.laterLoading || {}));
    check((await tables(page)).length === 0,
          `a level's start loads neither the word nor the meaning table (${await tables(page)})`);
    // Milliseconds from the start of navigation to the first frame drawn.
    figures.firstFrameMs = await page.evaluate(() => Math.round(Module.firstFrameAt));
    figures.loadWallMs = Date.now() - t0;
    await sleep(1500);  // the scene's entrance settles
    await page.screenshot({path: path.join(shots, "game-450x800.png")});
    // A still scene asks the browser for no frames.
    const settled = await state(page);
    await sleep(1000);
    const still = await state(page);
    check(still.still && still.frames === settled.frames,
          `a still scene draws no frames (${still.frames - settled.frames} in a second, waiting: ${still.still})`);
    const before = await state(page);
    check(before.width === 450 && before.height === 800, `the canvas is 450x800 pixels (${before.width}x${before.height})`);
    check(before.places.length >= 3, `the wheel has letters (${before.places.map((p) => p.letter).join("")})`);
    const answer = before.unshown.find((w) => placesFor(before, w));
    check(!!answer, `an answer the wheel spells (${answer})`);
    const page0 = await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const region = document.getElementById("announcer");
      return {label: canvas.getAttribute("aria-label") || "", role: canvas.getAttribute("role"),
              live: region && region.getAttribute("aria-live"), focused: document.activeElement === canvas};
    });
    check(page0.label.length > 20 && page0.role === "application", `the canvas has a label ("${page0.label}")`);
    check(page0.live === "polite", "the page has a live region for screen readers");
    check(page0.focused, "the canvas has the keyboard's focus");
    const said = () => page.evaluate(() => document.getElementById("announcer").textContent);
    const commitsBefore = before.commits;
    const frames = await drag(page, placesFor(before, answer), 1);
    figures.dragFrameMs450 = {median: median(frames), max: Math.max(...frames), frames: frames.length};
    await sleep(1200);
    const after = await state(page);
    check(!after.unshown.includes(answer), `the drag opened the cells of ${answer}`);
    const heard = await said();
    check(heard.includes(`Found ${answer}`), `the live region says the word was found ("${heard}")`);
    check(after.commits > commitsBefore, "the found word was saved");
    await waitFor(page, () => !window.gameState().syncing, "the data folder is written back");
    await page.screenshot({path: path.join(shots, "game-450x800-after.png")});
    const info = consoleLines.find((l) => l.text === "Word game in the browser");
    check(info && info.type === "info", `the game's log lines reach the console as information (${info && info.type})`);
    const loud = consoleLines.filter((l) => l.type === "warning" || l.type === "error");
    check(loud.length === 0, `no warnings or errors in the console (${loud.map((l) => l.text).join(" | ")})`);

    // ---- an app: the manifest and its icons, Chromium's installability
    // check, the service worker.
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const m = await (await fetch(link.href)).json();
      for (const icon of m.icons) {
        const image = new Image();
        image.src = new URL(icon.src, link.href).href;
        await image.decode();
        icon.drawn = `${image.naturalWidth}x${image.naturalHeight}`;
      }
      return m;
    });
    check(manifest.name && manifest.short_name && manifest.start_url && manifest.display === "standalone" &&
          manifest.orientation === "portrait" && manifest.theme_color && manifest.background_color,
          `the manifest names the app, its start, a standalone portrait display and colours (${manifest.name})`);
    const icon = (size, purpose) => manifest.icons.find((i) => i.sizes === size && (i.purpose || "any") === purpose);
    for (const [size, purpose] of [["192x192", "any"], ["512x512", "any"], ["192x192", "maskable"]]) {
      const i = icon(size, purpose);
      check(i && i.drawn === size, `the manifest's ${purpose} icon of ${size} is a picture of that size (${i && i.drawn})`);
    }
    const cdp = await page.target().createCDPSession();
    const installable = await cdp.send("Page.getInstallabilityErrors");
    check(installable.installabilityErrors.length === 0,
          `Chromium finds the page installable (${JSON.stringify(installable.installabilityErrors)})`);
    await cdp.detach();
    const worker = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active.state));
    check(worker === "activated", `the service worker is ready (${worker})`);
    await waitFor(page, () => !!navigator.serviceWorker.controller, "the service worker takes the page in hand");
    const storage = await page.evaluate(() => ({kept: window.wordgameStorageKept, notices: window.wordgameNotices}));
    figures.storageKept = storage.kept;
    if (storage.kept === false) {
      check(storage.notices.some((n) => /clear your progress/.test(n)),
            `the browser's refusal to keep the progress is said on screen (${storage.notices.join(" | ")})`);
    }

    await page.goto(base + "?scene=game");
    if (await loaded(page)) {
      await sleep(800);
      const reloaded = await state(page);
      check(reloaded.currentLevel === 5, `the reloaded page plays the same level (${reloaded.currentLevel})`);
      check(!reloaded.unshown.includes(answer), `after a reload ${answer} is still open`);
      check(reloaded.saveProblem === "", `saving works (${reloaded.saveProblem})`);
      // The keyboard plays in the page: a word typed and sent with Enter;
      // Tab stays with the game.
      const typed = reloaded.unshown.find((w) => placesFor(reloaded, w));
      await page.keyboard.press("Tab");
      await sleep(100);
      check(await page.evaluate(() => document.activeElement === document.getElementById("canvas")),
            "Tab moves the game's focus, not the page's");
      await page.keyboard.type(typed.toLowerCase(), {delay: 30});
      await page.keyboard.press("Enter");
      await sleep(1200);
      check(!(await state(page)).unshown.includes(typed), `the typed word ${typed} opened its cells`);
      const heardTyped = await said();
      check(heardTyped.includes(`Found ${typed}`), `the live region says so ("${heardTyped}")`);
    }

    // A second tab on the same storage is refused while the first is open.
    const second = await browser.newPage();
    await second.setViewport({width: 450, height: 800, deviceScaleFactor: 1});
    await second.goto(base + "?scene=game");
    if (await loaded(second)) {
      await sleep(600);
      const s = await state(second);
      check(s.inUse && s.commits === 0, `a second tab is told the game is open elsewhere and writes nothing`);
      await second.screenshot({path: path.join(shots, "second-tab-450x800.png")});
    }
    await second.close();

    // A dialog: the back key pauses.
    await page.keyboard.press("Escape");
    await sleep(900);
    await page.screenshot({path: path.join(shots, "dialog-450x800.png")});
    await page.keyboard.press("Escape");

    await page.goto(base + "?scene=map");
    if (await loaded(page)) {
      await sleep(1200);
      await page.screenshot({path: path.join(shots, "map-450x800.png")});
    }

    // ---- the daily level: the word table comes when the game first reads it.
    await page.goto(base + "?daily");
    if (await loaded(page)) {
      const daily = await waitFor(page, () => window.gameState().places.length >= 3, "the daily level comes on screen");
      check(daily && (await tables(page)).includes("words.txt"), `the daily level loads the word table (${await tables(page)})`);
      await page.screenshot({path: path.join(shots, "daily-450x800.png")});
    }

    // ---- a warm start: what it asks the network for.
    server.sent.length = 0;
    await page.goto(base + "?scene=game");
    if (await loaded(page)) {
      await sleep(1000);
      figures.warmStart = {requests: server.sent.length, bytes: server.sent.reduce((n, r) => n + r.bytes, 0),
                           answers: server.sent.map((r) => `${r.status} ${r.url}`)};
      check(figures.warmStart.bytes < 4096, `a warm start downloads next to nothing (${figures.warmStart.bytes} bytes in ` +
            `${figures.warmStart.requests} requests: ${figures.warmStart.answers.join(", ")})`);
    }

    // ---- the network off: the next start draws the game from the kept
    // files and keeps the progress.
    await server.stop();
    await page.goto(base + "?scene=game");
    if (await loaded(page)) {
      await sleep(1000);
      const s = await state(page);
      check(s.currentLevel === 5 && !s.unshown.includes(answer),
            `with the server gone the game starts, on level ${s.currentLevel} with ${answer} open`);
      check(s.frames > 0, `with the server gone the game draws its frames (${s.frames})`);
      // The tables were kept by the service worker too.
      const kept = await page.evaluate(() => caches.open("wordgame-" + window.wordgameVersion).then((c) => c.keys())
        .then((k) => k.map((r) => r.url).filter((u) => /\/(words|meanings)\./.test(u)).length));
      check(kept === 2, `the service worker keeps the word and meaning tables for offline play (${kept})`);
      await page.screenshot({path: path.join(shots, "offline-450x800.png")});
    }

    // ---- a new version on the server: fetched in the background at one
    // start, run from the next, with a word that it came.
    const v1 = await page.evaluate(() => window.wordgameVersion);
    const newer = path.join(work, "v2", "site");
    makeSite(newer, "a test update");
    const v2 = siteVersion(newer).version;
    copySite(newer, served);
    server = await serveAt(served, port);
    await page.goto(base + "?scene=game");
    if (await loaded(page)) {
      check((await page.evaluate(() => window.wordgameVersion)) === v1, `the start that finds the update still runs ${v1}`);
      await waitFor(page, (v) => caches.keys().then((k) => k.length === 1 && k[0] === "wordgame-" + v), "the new version is kept",
                    20000, v2);
    }
    await page.close();
    const next = await browser.newPage();
    await next.setViewport({width: 450, height: 800, deviceScaleFactor: 1});
    await next.goto(base + "?scene=game");
    if (await loaded(next)) {
      await sleep(700);
      const s = await next.evaluate(() => ({version: window.wordgameVersion, notices: window.wordgameNotices}));
      check(s.version === v2, `the next start runs the new version ${v2} (${s.version})`);
      check(s.notices.includes("The game was updated."), `it says so (${s.notices.join(" | ")})`);
      const g = await state(next);
      check(g.currentLevel === 5 && !g.unshown.includes(answer), "the update keeps the progress");
      await next.screenshot({path: path.join(shots, "updated-450x800.png")});
    }
    await next.close();

    // ---- device pixel ratio 2: the canvas has twice the pixels (a
    // context of its own: a fresh store), and a browser that keeps the
    // progress says nothing about it.
    const context = await browser.createIncognitoBrowserContext();
    await context.overridePermissions(base, ["persistent-storage"]);
    const sharp = await context.newPage();
    await sharp.setViewport({width: 450, height: 800, deviceScaleFactor: 2});
    await sharp.goto(base + "?level=6");
    if (await loaded(sharp)) {
      await sleep(1500);
      const s = await state(sharp);
      check(s.width === 900 && s.height === 1600, `at ratio 2 the canvas is 900x1600 pixels (${s.width}x${s.height})`);
      const word = s.unshown.find((w) => placesFor(s, w));
      if (process.env.VERBOSE) console.log(JSON.stringify(s));
      const f = await drag(sharp, placesFor(s, word), 2);
      figures.dragFrameMsRatio2 = {median: median(f), max: Math.max(...f), frames: f.length};
      await sleep(1200);
      const s2 = await state(sharp);
      if (process.env.VERBOSE) console.log(JSON.stringify(s2));
      check(!s2.unshown.includes(word), `at ratio 2 the drag opened ${word}`);
      await sharp.screenshot({path: path.join(shots, "game-450x800-ratio2.png")});
      const audio = await sharp.evaluate(() => ({
        running: !!(Module.webAudio.ctx && Module.webAudio.ctx.state === "running"),
        clips: Object.keys(Module.webAudio.buffers).length}));
      check(audio.clips > 0, `the sound clips are uploaded to Web Audio (${audio.clips})`);
      check(audio.running, "the audio context runs after the first gesture");
      const kept = await sharp.evaluate(() => ({kept: window.wordgameStorageKept, notices: window.wordgameNotices}));
      check(kept.kept === true && kept.notices.length === 0,
            `a browser that keeps the progress shows no notice (${kept.kept}: ${kept.notices.join(" | ")})`);
    }
    await context.close();

    // ---- a phone's touch screen: one finger spells a word.
    const touchContext = await browser.createIncognitoBrowserContext();
    const phone = await touchContext.newPage();
    await phone.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    await phone.goto(base + "?level=7");
    if (await loaded(phone)) {
      await sleep(1500);
      const s = await state(phone);
      check(s.width === 1170 && s.height === 2532, `at 390x844 and ratio 3 the canvas is 1170x2532 (${s.width}x${s.height})`);
      const word = s.unshown.find((w) => placesFor(s, w));
      await touchDrag(phone, placesFor(s, word), 3);
      await sleep(1200);
      check(!(await state(phone)).unshown.includes(word), `a finger's drag opened ${word}`);
      await phone.screenshot({path: path.join(shots, "game-390x844-touch.png")});
    }
    await touchContext.close();

    // ---- desktop size, landscape.
    const wide = await browser.newPage();
    await wide.setViewport({width: 1280, height: 800, deviceScaleFactor: 1});
    await wide.goto(base + "?scene=game");
    if (await loaded(wide)) {
      await sleep(1500);
      await wide.screenshot({path: path.join(shots, "game-1280x800.png")});
      await wide.keyboard.press("Escape");
      await sleep(900);
      await wide.screenshot({path: path.join(shots, "dialog-1280x800.png")});
    }
    await wide.goto(base + "?scene=map");
    if (await loaded(wide)) {
      await sleep(1200);
      await wide.screenshot({path: path.join(shots, "map-1280x800.png")});
    }
    await wide.close();

    // ---- a browser that refuses storage: the game runs and says so.
    const refused = await browser.newPage();
    await refused.setViewport({width: 450, height: 800, deviceScaleFactor: 1});
    await refused.evaluateOnNewDocument(() => {
      Object.defineProperty(window, "indexedDB", {get() { throw new DOMException("refused", "SecurityError"); }});
    });
    await refused.goto(base + "?scene=home");
    if (await loaded(refused)) {
      await sleep(1000);
      const s = await state(refused);
      check(s.saveProblem.length > 0, `refused storage is told on screen ("${s.saveProblem}")`);
      await refused.screenshot({path: path.join(shots, "storage-refused-450x800.png")});
    }
    await refused.close();

    // ---- the first frame against an empty Emscripten page that paints its
    // canvas once, the two loaded by turns: as a player's later starts (the
    // game from its service worker) and as first visits (a fresh profile for
    // each load).
    const runs = Number(process.env.FIRST_FRAME_RUNS || 7);
    const warm = {game: [], empty: []};
    const cold = {game: [], empty: []};
    const steps = {};  // the later starts' steps, each a list of milliseconds
    const home = browser.defaultBrowserContext();
    await firstFrame(home, emptyBase);
    for (let i = 0; i < runs; i++) {
      warm.game.push(await firstFrame(home, base + "?scene=home", steps));
      warm.empty.push(await firstFrame(home, emptyBase));
      for (const [list, url] of [[cold.game, base + "?scene=home"], [cold.empty, emptyBase]]) {
        const fresh = await browser.createIncognitoBrowserContext();
        list.push(await firstFrame(fresh, url));
        await fresh.close();
      }
    }
    for (const [name, t] of [["later starts", warm], ["first visits", cold]]) {
      const g = median(t.game), e = median(t.empty);
      figures[name === "later starts" ? "firstFrameWarm" : "firstFrameCold"] = {
        gameMs: Math.round(g), emptyMs: Math.round(e), ratio: Number((g / e).toFixed(2)),
        game: t.game.map(Math.round), empty: t.empty.map(Math.round)};
      console.log(`     first frame, ${name}: the game ${Math.round(g)} ms, the empty page ${Math.round(e)} ms ` +
                  `(medians of ${runs}), ${(g / e).toFixed(2)}x`);
    }
    // Where a later start's time goes: from the navigation to the program's
    // main (download, compile, the data file), the tab lock, the stored
    // files read, the store opened, the window set up, the first scene
    // built, the wait for the first animation frame and that frame drawn.
    figures.firstFrameSteps = Object.fromEntries(Object.entries(steps).map(([k, v]) => [k, Math.round(median(v) * 10) / 10]));
    console.log(`     a later start's steps (medians, ms): ${Object.entries(figures.firstFrameSteps)
      .map(([k, v]) => `${k} ${v}`).join(", ")}`);
  } finally {
    await browser.close();
    await server.stop();
    await empty.stop();
    fs.rmSync(profile, {recursive: true, force: true});
    fs.rmSync(work, {recursive: true, force: true});
  }
  fs.writeFileSync(path.join(shots, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log("figures:", JSON.stringify({firstFrameWarm: figures.firstFrameWarm, firstFrameCold: figures.firstFrameCold,
                                          siteTotal: figures.siteTotal, warmStart: figures.warmStart &&
                                          {requests: figures.warmStart.requests, bytes: figures.warmStart.bytes}}));
  console.log(failures ? `${failures} check(s) failed` : "all checks passed");
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
