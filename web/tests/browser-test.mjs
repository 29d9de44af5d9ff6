// The page in headless chromium against quarn-batch, the same core natively:
//  - Benzene, a type 2 and a type 3 chemical: every number of the Level
//    tables is quarn-batch's JSON value in the program's number format, and
//    the downloaded results file is quarn-batch's file apart from the date line;
//  - Benzene in the shipped environment preset: the Level III numbers are
//    quarn-batch's with --environment-file, the results name the
//    environment, and the downloaded results file is quarn-batch's, with the
//    line that says at which temperature the properties were used; a refused
//    environment value shows the rule's message;
//  - a refused input shows the rule's message;
//  - a 1,000-row chemicals file gives quarn-batch's CSV, and its refused rows;
//  - Compute and the results are reached by Tab alone.
// Exit 77 (skipped) when the page is not built because emscripten is missing.
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, serve } from "./serve.mjs";

const arg = (name) => process.argv[process.argv.indexOf(`--${name}`) + 1];
const web = arg("web");
const batch = arg("batch");
const expectedTool = arg("expected");
const chemicals = arg("chemicals");
const presetFile = arg("environment");

if (!existsSync(join(web, "quarn-core.js"))) {
  const emxx = spawnSync("sh", ["-c", "command -v em++"]);
  if (emxx.status !== 0) {
    console.log("SKIP: emscripten (em++) is not installed, so the web page is not built");
    process.exit(77);
  }
  console.error(`FAIL: em++ is installed but ${web}/quarn-core.js is not built (cmake --build build --target web)`);
  process.exit(1);
}

let failures = 0;
function check(ok, what) {
  if (!ok) {
    failures++;
    console.error(`FAIL: ${what}`);
  }
}

const work = mkdtempSync(join(tmpdir(), "quarn-webtest-"));
const lines = readFileSync(chemicals, "utf8").split(/\r?\n/).filter((l) => l.length > 0);
const header = lines[0];
const rowOf = (name) => lines.find((l) => l.startsWith(`${name},`) || l.startsWith(`"${name}",`));

function runBatch(args, input) {
  const file = join(work, "input.csv");
  writeFileSync(file, input);
  const r = spawnSync(batch, ["--input", file, ...args], { encoding: "latin1", maxBuffer: 1 << 28 });
  return r;
}

function expectedTexts(jsonl) {
  const out = execFileSync(expectedTool, { input: jsonl, encoding: "utf8" });
  const map = new Map();
  for (const line of out.split("\n")) {
    if (!line || line.startsWith("#")) continue;
    const [key, text] = line.split("\t");
    map.set(key, text);
  }
  return map;
}

const { server, url } = await serve(web);
const { context, close } = await launch();
try {
  const page = await context.newPage();
  page.on("pageerror", (e) => check(false, `page error: ${e.message}`));
  await page.goto(url);
  await page.waitForSelector("body[data-ready='1']");
  let computed = 0;

  async function computeShipped(name) {
    const value = await page.$eval("#shipped", (s, n) => [...s.options].find((o) => o.text === n)?.value, name);
    await page.selectOption("#shipped", value);
    await page.click("#compute");
    computed++;
    await page.waitForSelector(`body[data-computed='${computed}']`);
  }

  // The persistence plot's reference chemicals, computed in the page from the
  // shipped rows: each Pov and CTD as quarn-batch --screening gives it for
  // that row, and the chemical's own as well.
  async function checkReferences() {
    await page.waitForSelector("body[data-references='1']");
    const shown = new Map(await page.$$eval("td[data-key^='Reference.'], td[data-key^='Screening.']", (tds) => tds.map((td) => [td.dataset.key, td.textContent])));
    const names = ["PCB 28 (2,4,4'-trichlorobiphenyl)", "PCB 101 (2,2',4,5,5'-pentachlorobiphenyl)",
      "PCB 153 (2,2',4,4',5,5'-hexachlorobiphenyl)", "Hexachlorobenzene", "Lindane (gamma-HCH)", "Carbon tetrachloride",
      "Benzene", "Toluene", "Phenol"];
    const native = runBatch(["--format", "jsonl", "--screening"], `${header}\n${names.map(rowOf).join("\n")}\n`);
    check(native.status === 0, `references: quarn-batch failed: ${native.stderr}`);
    const out = execFileSync(expectedTool, { input: native.stdout, encoding: "utf8" });
    let chemical = "";
    let compared = 0;
    for (const line of out.split("\n")) {
      if (line.startsWith("# ")) chemical = line.slice(2);
      const m = /^Screening\.(Pov_d|CTD_km)\t(.*)$/.exec(line);
      if (!m) continue;
      const key = `Reference.${chemical}.${m[1]}`;
      check(shown.get(key) === m[2], `references: ${key} shows "${shown.get(key)}", expected "${m[2]}"`);
      if (chemical === "Benzene") check(shown.get(`Screening.${m[1]}`) === m[2], `Benzene's own ${m[1]} shows "${shown.get(`Screening.${m[1]}`)}", expected "${m[2]}"`);
      compared++;
    }
    check(compared === 2 * names.length, `references: quarn-batch gave ${compared} values`);
    const plot = await page.getAttribute("#screening-plot svg", "aria-label");
    check(plot !== null && plot.includes("This chemical, Benzene") && plot.includes("PCB 28 (2,4,4'-trichlorobiphenyl): Pov ") &&
      plot.includes("POP-like"), `the reference plot says its points: "${plot}"`);
    check(await page.$$eval("#screening-plot circle", (c) => c.length) === names.length + 1, "the plot has a point per reference and the chemical");
  }

  for (const name of ["Benzene", "Cadmium", "Octamethylcyclotetrasiloxane (D4)"]) {
    await computeShipped(name);
    const shown = new Map(await page.$$eval("td[data-key^='Level']", (tds) => tds.map((td) => [td.dataset.key, td.textContent])));
    const resultsDir = join(work, "results");
    rmSync(resultsDir, { recursive: true, force: true });
    const native = runBatch(["--format", "jsonl", "--results-dir", resultsDir], `${header}\n${rowOf(name)}\n`);
    check(native.status === 0, `${name}: quarn-batch failed: ${native.stderr}`);
    const expected = expectedTexts(native.stdout);
    check(expected.size > 300, `${name}: quarn-batch gave ${expected.size} numbers`);
    check(shown.size === expected.size, `${name}: the page shows ${shown.size} numbers, quarn-batch has ${expected.size}`);
    let wrong = 0;
    for (const [key, text] of expected) {
      if (shown.get(key) !== text) {
        if (wrong++ < 5) check(false, `${name}: ${key} shows "${shown.get(key)}", expected "${text}"`);
      }
    }
    check(wrong === 0, `${name}: ${wrong} numbers differ`);
    console.log(`${name}: ${expected.size - wrong} of ${expected.size} numbers as quarn-batch's`);
    if (name === "Benzene") check(shown.get("LevelIIIResult.TotalAmountKg.0") === "3.62E+05", "Benzene's Level III total");
    if (name === "Benzene") {
      await checkReferences();
      // The time course, written when it is downloaded: a time and the five amounts a line, in time order.
      const [course] = await Promise.all([page.waitForEvent("download"), page.click("#download-timecourse")]);
      const rows = readFileSync(await course.path(), "utf8").trimEnd().split("\r\n").map((l) => l.split(","));
      check(rows[0].join(",") === "Time_h,Air_kg,Water_kg,Soil_kg,Sediment_kg,Total_kg", `time course header: ${rows[0]}`);
      const times = rows.slice(1).map((r) => Number(r[0]));
      check(rows.length > 10 && rows.slice(1).every((r) => r.length === 6 && r.every((c) => Number.isFinite(Number(c)))) &&
        times.every((t, i) => i === 0 || t > times[i - 1]), "the time course CSV has a time and five amounts a line, in time order");
    }

    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download-results")]);
    const ours = readFileSync(await download.path()).toString("latin1").split("\r\n");
    const theirs = readFileSync(join(resultsDir, readdirSync(resultsDir)[0])).toString("latin1").split("\r\n");
    const notDate = (l) => !l.startsWith("Date:,");
    check(ours.filter(notDate).join("\r\n") === theirs.filter(notDate).join("\r\n"), `${name}: the results file differs from quarn-batch's`);
    check(ours.length === theirs.length && ours.some((l) => !notDate(l)), `${name}: the results file has its date line`);
  }

  // The shipped preset: Benzene's Level III in it, as quarn-batch computes it from the preset's file.
  const presetIndex = await page.$eval("#environment", (s) => [...s.options].find((o) => o.text === "EU regional (SimpleBox 4)")?.value);
  check(presetIndex !== undefined, "the environment preset is offered");
  await page.selectOption("#environment", presetIndex);
  await computeShipped("Benzene");
  {
    const shown = new Map(await page.$$eval("td[data-key^='LevelIIIResult.']", (tds) => tds.map((td) => [td.dataset.key, td.textContent])));
    const resultsDir = join(work, "results-preset");
    rmSync(resultsDir, { recursive: true, force: true });
    const native = runBatch(["--format", "jsonl", "--environment-file", presetFile, "--results-dir", resultsDir], `${header}\n${rowOf("Benzene")}\n`);
    check(native.status === 0, `Benzene in the preset: quarn-batch failed: ${native.stderr}`);
    const expected = [...expectedTexts(native.stdout)].filter(([key]) => key.startsWith("LevelIIIResult."));
    check(expected.length > 100 && shown.size === expected.length, `Benzene in the preset: the page shows ${shown.size} Level III numbers, quarn-batch has ${expected.length}`);
    const wrong = expected.filter(([key, text]) => shown.get(key) !== text);
    for (const [key, text] of wrong.slice(0, 5)) check(false, `Benzene in the preset: ${key} shows "${shown.get(key)}", expected "${text}"`);
    console.log(`Benzene in the preset: ${expected.length - wrong.length} of ${expected.length} Level III numbers as quarn-batch's`);
    check(shown.get("LevelIIIResult.TotalAmountKg.0") !== "3.62E+05", "the preset's Level III total is not the standard one");
    const said = await page.textContent("#result-environment");
    check(said.includes("EU regional (SimpleBox 4)") && said.includes("12 °C"), `the results name the environment: "${said}"`);

    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download-results")]);
    const ours = readFileSync(await download.path()).toString("latin1").split("\r\n");
    const theirs = readFileSync(join(resultsDir, readdirSync(resultsDir)[0])).toString("latin1").split("\r\n");
    const notDate = (l) => !l.startsWith("Date:,");
    check(ours.filter(notDate).join("\r\n") === theirs.filter(notDate).join("\r\n"), "Benzene in the preset: the results file differs from quarn-batch's");
    const at = ours.indexOf("Data Temperature, 12 ,°C");
    check(at > 0 && ours[at + 1] === "Properties at 12 °C (data at 25 °C)", "Benzene in the preset: the results file says at which temperature");
  }

  // A refused environment value: the rule's message, as quarn-batch gives it for the same file.
  const fishAt = await page.$eval("#environment-groups", (g) => [...g.querySelectorAll("input")].find((i) => i.name === "VolFrac_Fish").id);
  await page.click("#environment-editor summary");
  await page.fill(`#${fishAt}`, "0.02");
  await page.click("#compute");
  await page.waitForFunction(() => document.getElementById("message").textContent !== "");
  {
    const said = await page.textContent("#message");
    const bad = join(work, "bad-environment.csv");
    writeFileSync(bad, `${readFileSync(presetFile, "utf8").trimEnd()}\nVolFrac_Fish,0.02\n`);
    const native = runBatch(["--format", "jsonl", "--environment-file", bad], `${header}\n${rowOf("Benzene")}\n`);
    const nativeSaid = native.stderr.trim().replace(/^.*?: --environment-file: [^:]*: /, "");
    check(native.status !== 0 && said === nativeSaid, `refused environment value: the page says "${said}", quarn-batch "${nativeSaid}"`);
    check(said.startsWith("VolFrac_Fish ") && said.includes("0.02"), `the message names the parameter and the value: "${said}"`);
    check(await page.getAttribute(`#${fishAt}`, "aria-invalid") === "true", "the refused environment value is marked");
  }
  // Edited values: the editor's boxes reach core in the table's order, as a file with those values does.
  await page.fill(`#${fishAt}`, "2e-06");
  const temperatureAt = await page.$eval("#environment-groups", (g) => [...g.querySelectorAll("input")].find((i) => i.name === "Temperature_C").id);
  await page.fill(`#${temperatureAt}`, "20");
  await page.click("#compute");
  computed++;
  await page.waitForSelector(`body[data-computed='${computed}']`);
  {
    const shown = new Map(await page.$$eval("td[data-key^='LevelIIIResult.']", (tds) => tds.map((td) => [td.dataset.key, td.textContent])));
    const edited = join(work, "edited-environment.csv");
    writeFileSync(edited, `${readFileSync(presetFile, "utf8").trimEnd().replace(/^Temperature_C,.*$/m, "Temperature_C,20")}\nVolFrac_Fish,2e-06\n`);
    const native = runBatch(["--format", "jsonl", "--environment-file", edited], `${header}\n${rowOf("Benzene")}\n`);
    check(native.status === 0, `Benzene in the edited preset: quarn-batch failed: ${native.stderr}`);
    const expected = [...expectedTexts(native.stdout)].filter(([key]) => key.startsWith("LevelIIIResult."));
    const wrong = expected.filter(([key, text]) => shown.get(key) !== text);
    for (const [key, text] of wrong.slice(0, 5)) check(false, `Benzene in the edited preset: ${key} shows "${shown.get(key)}", expected "${text}"`);
    check(expected.length > 100 && shown.size === expected.length && wrong.length === 0, "Benzene in the edited preset: the Level III numbers are quarn-batch's");
    const said = await page.textContent("#result-environment");
    check(said.includes("(edited)") && said.includes("20 °C"), `the results name the edited environment: "${said}"`);
  }

  // Back to QUARN Standard for the rest.
  await page.selectOption("#environment", "0");
  check(await page.inputValue(`#${fishAt}`) === "1e-06", "choosing an environment again refills the editor");

  // Uncertainty in the worker: a short run gives its table; a long one is cancelled.
  await page.fill("#unc-samples", "2000");
  await page.click("#unc-run");
  await page.waitForSelector("#uncertainty table", { timeout: 120000 });
  check(await page.$$eval("#uncertainty tbody tr", (trs) => trs.length) > 10, "the uncertainty table has its outputs");
  await page.fill("#unc-samples", "1000000");
  await page.click("#unc-run");
  // The bar tells the samples drawn, out of those asked for, while the run goes on.
  await page.waitForFunction(() => {
    const bar = document.getElementById("unc-progress");
    return !bar.hidden && bar.max === 1000000 && bar.value > 0 && bar.value < bar.max;
  }, null, { timeout: 120000 });
  await page.click("#unc-cancel");
  await page.waitForFunction(() => document.getElementById("unc-message").textContent.includes("cancelled"));
  check(!(await page.isDisabled("#unc-run")), "Run is offered again after Cancel");

  // A refused input: the message of the rule, as quarn-batch gives it.
  await page.fill("#chem-2", "12abc");
  await page.click("#compute");
  await page.waitForFunction(() => document.getElementById("message").textContent !== "");
  const message = await page.textContent("#message");
  const benzene = rowOf("Benzene").split(",");
  benzene[2] = "12abc";
  const refused = runBatch(["--format", "csv"], `${header}\n${benzene.join(",")}\n`);
  const batchMessage = refused.stderr.trim().replace(/^row 1 \("Benzene"\): /, "");
  check(refused.status === 1 && message === batchMessage, `refused input: the page says "${message}", quarn-batch "${batchMessage}"`);
  check(await page.getAttribute("#chem-2", "aria-invalid") === "true", "the refused field is marked");
  check(await page.evaluate(() => document.activeElement.id) === "chem-2", "the refused field has the focus");

  // Many chemicals: 1,000 rows, some of them refused.
  const body = lines.slice(1);
  const rows = [header];
  for (let i = 0; i < 1000; i++) {
    let row = body[i % body.length];
    if (i % 97 == 5) row = row.replace(/^("[^"]*"|[^,]*),(\d)/, "$1,9");  // no such chemical type
    if (i % 89 == 7) row = row.replace(/^("[^"]*"|[^,]*),/, `"Row ${i}\nof two lines",`);  // a quoted name across lines
    rows.push(row);
  }
  const many = `${rows.join("\n")}\n`;
  const csvFile = join(work, "many.csv");
  writeFileSync(csvFile, many);
  const nativeMany = runBatch(["--format", "csv"], many);
  await page.setInputFiles("#batch-file", csvFile);
  await page.waitForSelector("body[data-batch-done='1']", { timeout: 300000 });
  const [manyDownload] = await Promise.all([page.waitForEvent("download"), page.click("#batch-download")]);
  const pageCsv = readFileSync(await manyDownload.path(), "latin1");
  check(pageCsv === nativeMany.stdout, `1,000 rows: the page's CSV differs from quarn-batch's (${pageCsv.length} and ${nativeMany.stdout.length} bytes)`);
  const pageRefused = await page.$$eval("#batch-refused li", (lis) => lis.map((li) => li.textContent));
  const nativeRefused = nativeMany.stderr.split("\n").filter((l) => l.startsWith("row "));
  console.log(`1,000 rows: ${pageCsv.split("\n").length - 2} computed, ${pageRefused.length} refused`);
  check(pageRefused.length > 0 && pageRefused.join("\n") === nativeRefused.join("\n"), `1,000 rows: refused rows differ (${pageRefused.length} and ${nativeRefused.length})`);
  // The same rows shared among one worker, and among three (whatever this
  // machine's cores): the same CSV and refused rows, in input order.
  for (const workers of [1, 3]) {
    const shared = await context.newPage();
    await shared.goto(`${url}?workers=${workers}`);
    await shared.waitForSelector("body[data-ready='1']");
    await shared.setInputFiles("#batch-file", csvFile);
    await shared.waitForSelector("body[data-batch-done='1']", { timeout: 300000 });
    const [download] = await Promise.all([shared.waitForEvent("download"), shared.click("#batch-download")]);
    const sharedCsv = readFileSync(await download.path(), "latin1");
    const sharedRefused = await shared.$$eval("#batch-refused li", (lis) => lis.map((li) => li.textContent));
    check(sharedCsv === nativeMany.stdout, `1,000 rows in ${workers} workers: the page's CSV differs from quarn-batch's (${sharedCsv.length} and ${nativeMany.stdout.length} bytes)`);
    check(sharedRefused.join("\n") === nativeRefused.join("\n"), `1,000 rows in ${workers} workers: refused rows differ (${sharedRefused.length} and ${nativeRefused.length})`);
    await shared.close();
  }

  // A malformed record part-way, with refused rows before and after it: the
  // rows before it as quarn-batch writes them, and its message, however many
  // workers share the file.
  const brokenRows = Array.from({ length: 200 }, (_, i) => body[i % body.length]);
  for (const i of [30, 170]) brokenRows[i] = brokenRows[i].replace(/^("[^"]*"|[^,]*),(\d)/, "$1,9");
  brokenRows.splice(120, 0, '"Broken"name,1');
  const broken = `${[header, ...brokenRows].join("\n")}\n`;
  const brokenFile = join(work, "broken.csv");
  writeFileSync(brokenFile, broken);
  const nativeBroken = runBatch(["--format", "csv"], broken);
  const brokenMessage = nativeBroken.stderr.match(/line \d+: .*/)?.[0];
  const brokenRefused = nativeBroken.stderr.split("\n").filter((l) => l.startsWith("row "));
  check(nativeBroken.status !== 0 && brokenMessage === "line 122: unexpected text after the closing quote of a field" &&
    brokenRefused.length === 1, `a malformed record: quarn-batch says ${nativeBroken.stderr}`);
  for (const workers of [1, 3]) {
    const shared = await context.newPage();
    await shared.goto(`${url}?workers=${workers}`);
    await shared.waitForSelector("body[data-ready='1']");
    await shared.setInputFiles("#batch-file", brokenFile);
    await shared.waitForSelector("body[data-batch-done='1']", { timeout: 300000 });
    const status = await shared.textContent("#batch-status");
    const [download] = await Promise.all([shared.waitForEvent("download"), shared.click("#batch-download")]);
    const sharedCsv = readFileSync(await download.path(), "latin1");
    const sharedRefused = await shared.$$eval("#batch-refused li", (lis) => lis.map((li) => li.textContent));
    check(status === `broken.csv: ${brokenMessage}`, `a malformed record in ${workers} workers: the page says "${status}"`);
    check(sharedCsv === nativeBroken.stdout, `a malformed record in ${workers} workers: the page's CSV differs from quarn-batch's (${sharedCsv.length} and ${nativeBroken.stdout.length} bytes)`);
    check(sharedRefused.join("\n") === brokenRefused.join("\n"), `a malformed record in ${workers} workers: refused rows differ (${sharedRefused.length} and ${brokenRefused.length})`);
    await shared.close();
  }

  // Many chemicals in the preset: quarn-batch's CSV with --environment-file, its column Environment too.
  await page.selectOption("#environment", presetIndex);
  const few = `${[header, ...body.slice(0, 12)].join("\n")}\n`;
  const fewFile = join(work, "few.csv");
  writeFileSync(fewFile, few);
  const nativeFew = runBatch(["--format", "csv", "--environment-file", presetFile], few);
  await page.setInputFiles("#batch-file", fewFile);
  await page.waitForSelector("body[data-batch-done='2']", { timeout: 300000 });
  const [fewDownload] = await Promise.all([page.waitForEvent("download"), page.click("#batch-download")]);
  const fewCsv = readFileSync(await fewDownload.path(), "latin1");
  check(nativeFew.status === 0 && fewCsv === nativeFew.stdout && fewCsv.startsWith("ChemName,ChemType,Environment,"),
    `many chemicals in the preset: the page's CSV differs from quarn-batch's (${fewCsv.length} and ${nativeFew.stdout.length} bytes)`);

  // Many chemicals stopped part-way: Cancel is taken between two steps.
  const longFile = join(work, "long.csv");
  writeFileSync(longFile, `${[header, ...Array.from({ length: 200000 }, (_, i) => body[i % body.length])].join("\n")}\n`);
  await page.setInputFiles("#batch-file", longFile);
  await page.waitForFunction(() => /^\d+ rows$/.test(document.getElementById("batch-status").textContent) &&
    Number.parseInt(document.getElementById("batch-status").textContent, 10) > 0, null, { timeout: 120000 });
  await page.click("#batch-cancel");
  await page.waitForFunction(() => document.getElementById("batch-status").textContent.startsWith("Cancelled after"), null, { timeout: 60000 });
  const stopped = Number((await page.textContent("#batch-status")).match(/\d+/)[0]);
  check(stopped > 0 && stopped < 200000, `many chemicals: Cancel stops the run part-way (after ${stopped} rows)`);

  // Keyboard only: from the top of a fresh page, Tab to Compute, Enter, then Tab on into the results.
  const keys = await context.newPage();
  await keys.goto(url);
  await keys.waitForSelector("body[data-ready='1']");
  let reached = false;
  for (let i = 0; i < 80 && !reached; i++) {
    await keys.keyboard.press("Tab");
    reached = await keys.evaluate(() => document.activeElement.id === "compute");
  }
  check(reached, "Compute is reached by Tab");
  await keys.keyboard.press("Enter");
  await keys.waitForSelector("body[data-computed='1']");
  let inResults = false;
  for (let i = 0; i < 20 && !inResults; i++) {
    await keys.keyboard.press("Tab");
    inResults = await keys.evaluate(() => !!document.activeElement.closest("#results"));
  }
  check(inResults, "the results are reached by Tab after Compute");
  const focusStyle = await keys.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  check(focusStyle !== "none", "the focus is visible");
} finally {
  await close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
if (failures > 0) {
  console.error(`${failures} check(s) failed`);
  process.exit(1);
}
console.log("web page: all checks passed");
