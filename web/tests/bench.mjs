// Speed of the page in headless chromium, and screenshots of it at 1024×768
// and 390 px wide. Reports figures; asserts none.
//   node web/tests/bench.mjs --web build/web --batch build/bin/quarn-batch
//        --chemicals DataFile/chemicals.csv [--rows 100000] [--shots /tmp]
//        [--workers N]   (workers sharing many chemicals; the page's own choice by default)
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, serve } from "./serve.mjs";

const arg = (name, fallback) => (process.argv.includes(`--${name}`) ? process.argv[process.argv.indexOf(`--${name}`) + 1] : fallback);
const web = arg("web", "build/web");
const rows = Number(arg("rows", "100000"));
const shots = arg("shots", "");
const workers = arg("workers", "");
const lines = readFileSync(arg("chemicals", "DataFile/chemicals.csv"), "utf8").split(/\r?\n/).filter((l) => l);
const work = mkdtempSync(join(tmpdir(), "quarn-webbench-"));
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

const { server, url } = await serve(web);
const { context, close } = await launch();
try {
  const ready = [];
  for (let i = 0; i < 5; i++) {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector("body[data-ready='1']");
    ready.push(Number(await page.getAttribute("body", "data-ready-ms")));
    await page.close();
  }
  console.log(`page ready: median ${median(ready).toFixed(0)} ms (${ready.map((t) => t.toFixed(0)).join(", ")})`);

  const page = await context.newPage();
  await page.goto(workers ? `${url}?workers=${workers}` : url);
  await page.waitForSelector("body[data-ready='1']");
  const times = [];
  for (let i = 1; i <= 11; i++) {
    await page.click("#compute");
    await page.waitForSelector(`body[data-computed='${i}']`);
    times.push(Number(await page.getAttribute("body", "data-compute-ms")));
  }
  console.log(`one chemical computed and shown: median ${median(times.slice(1)).toFixed(1)} ms (first ${times[0].toFixed(1)} ms)`);

  if (shots) {
    await page.screenshot({ path: join(shots, "web-1024.png") });
    await page.evaluate(() => document.getElementById("results").scrollIntoView());
    await page.screenshot({ path: join(shots, "web-1024-results.png") });
    await page.screenshot({ path: join(shots, "web-1024-full.png"), fullPage: true });
    await page.setViewportSize({ width: 390, height: 844 });
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: join(shots, "web-390.png") });
    await page.screenshot({ path: join(shots, "web-390-full.png"), fullPage: true });
    await page.setViewportSize({ width: 1024, height: 768 });
  }

  if (rows > 0) {
    const body = lines.slice(1);
    const parts = [lines[0]];
    for (let i = 0; i < rows; i++) parts.push(body[i % body.length]);
    const file = join(work, "many.csv");
    writeFileSync(file, `${parts.join("\n")}\n`);
    const t0 = performance.now();
    const native = spawnSync(arg("batch", "build/bin/quarn-batch"), ["--input", file, "--format", "csv"], { maxBuffer: 1 << 30 });
    const nativeMs = performance.now() - t0;
    const before = Date.now();
    await page.setInputFiles("#batch-file", file);
    await page.waitForSelector("body[data-batch-done='1']", { timeout: 3600000 });
    const pageMs = Date.now() - before;
    console.log(`${rows} rows: quarn-batch --format csv ${(rows / nativeMs * 1000).toFixed(0)} rows/s (${nativeMs.toFixed(0)} ms, status ${native.status}); ` +
      `page (${await page.evaluate((w) => w || navigator.hardwareConcurrency, workers)} workers) ${(rows / pageMs * 1000).toFixed(0)} rows/s (${pageMs} ms, file read included); ratio ${(nativeMs / pageMs).toFixed(2)}`);
  }
} finally {
  await close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
