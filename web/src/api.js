// A thin API over the worker protocol: each call is a promise; long calls
// report progress and can be cancelled. A call the core cannot stop between
// steps (the uncertainty run) is cancelled by ending its worker and starting
// a fresh one. Many chemicals are shared among several workers: the first
// one and helpers started when first needed.
"use strict";

export class Quarn {
  // workers: how many workers share a run of many chemicals (1 to 8).
  constructor(url = "worker.js", workers = 1) {
    this.url = url;
    this.workers = Math.max(1, Math.min(8, Math.floor(Number(workers)) || 1));
    this.nextId = 1;
    this.pending = new Map();
    this.groups = new Map();
    this.helpers = [];
    this.start();
  }

  start() {
    this.worker = this.listen(new Worker(this.url));
  }

  listen(worker) {
    worker.onmessage = (event) => {
      const { id, result, error, progress } = event.data;
      const call = this.pending.get(id);
      if (!call) return;
      if (progress !== undefined) {
        if (call.onProgress) call.onProgress(progress);
        return;
      }
      this.pending.delete(id);
      if (error !== undefined) call.reject(new Error(error));
      else call.resolve(result);
    };
    return worker;
  }

  // Returns { id, promise }.
  call(action, args = {}, onProgress = null, worker = this.worker) {
    const id = this.nextId++;
    const promise = new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, onProgress });
    });
    worker.postMessage({ id, action, ...args });
    return { id, promise };
  }

  // Stops a call between two of its steps (many chemicals, in every worker
  // that has a share of them).
  cancel(id) {
    for (const part of this.groups.get(id) ?? [{ worker: this.worker, id }]) {
      part.worker.postMessage({ id: this.nextId++, action: "cancel", target: part.id });
    }
  }

  // Ends the workers and everything they run; pending calls fail as cancelled.
  restart() {
    this.worker.terminate();
    for (const helper of this.helpers) helper.terminate();
    this.helpers = [];
    for (const call of this.pending.values()) call.reject(new Error("cancelled"));
    this.pending.clear();
    this.groups.clear();
    this.start();
  }

  // Starts the workers, beside the first, that share many chemicals.
  startHelpers() {
    while (this.helpers.length < this.workers - 1) this.helpers.push(this.listen(new Worker(this.url)));
  }

  // Many chemicals: worker k computes the rows n with n % workers == k; the
  // rows come back together here in input order, each worker's output of a
  // row cut where core says it ends. One progress for the whole run:
  // { rows: rows done, line, lines: summed over the workers }.
  batch(text, options, onProgress) {
    const n = this.workers;
    this.startHelpers();
    const workers = [this.worker, ...this.helpers.slice(0, n - 1)];
    const progress = workers.map(() => null);
    const tell = () => {
      if (!onProgress) return;
      const lines = Math.max(...progress.map((p) => p?.lines ?? 0));
      onProgress({
        rows: progress.reduce((sum, p) => sum + (p?.owned ?? 0), 0),
        line: progress.reduce((sum, p) => sum + (p?.line ?? 0), 0),
        lines: lines * n,
      });
    };
    const parts = workers.map((worker, share) => {
      const onPart = (p) => { progress[share] = p; tell(); };
      return { worker, ...this.call("batch", { text, options, share, shares: n }, onPart, worker) };
    });
    const id = this.nextId++;
    this.groups.set(id, parts);
    const promise = Promise.all(parts.map((p) => p.promise))
      .then(joinBatch)
      .catch((e) => { if (this.groups.has(id)) this.cancel(id); throw e; })
      .finally(() => this.groups.delete(id));
    return { id, promise };
  }

  columns() { return this.call("columns").promise; }
  environmentTable() { return this.call("environmentTable").promise; }
  readEnvironment(text) { return this.call("readEnvironment", { text }).promise; }
  readChemicals(text) { return this.call("readChemicals", { text }).promise; }
  compute(cells, options) { return this.call("compute", { cells, options }).promise; }
  uncertainty(cells, options, onProgress) { return this.call("uncertainty", { cells, options }, onProgress); }
  timeCourseCsv(cells, options) { return this.call("timeCourseCsv", { cells, options }).promise; }
  references(rows, options) { return this.call("references", { rows, options }).promise; }
}

// The workers' results of one run of many chemicals as one: the CSV with the
// first worker's header and every row in input order, the refused rows'
// messages in input order.
function joinBatch(results) {
  const n = results.length;
  const rowsDone = results.reduce((sum, r) => sum + (r.owned ?? 0), 0);
  if (results.some((r) => r.cancelled)) return { cancelled: true, rows: rowsDone };
  const first = results[0];
  const problem = results.find((r) => r.problem)?.problem ?? "";
  const computed = results.reduce((sum, r) => sum + r.computed, 0);
  const refusals = results.flatMap((r) => r.refused.map((text, i) => [r.refusedRows[i], text]));
  refusals.sort((a, b) => a[0] - b[0]);
  const refused = refusals.map((pair) => pair[1]);
  if (first.ends.length === 0) return { problem, csv: first.csv, refused, rows: first.rows, computed };
  let size = first.ends[0];
  for (const r of results) size += r.ends[r.ends.length - 1] - r.ends[0];
  const csv = new Uint8Array(size);
  csv.set(first.csv.subarray(0, first.ends[0]));
  let at = first.ends[0];
  for (let row = 0; row < rowsDone; row++) {
    const r = results[row % n];
    const j = Math.floor(row / n);
    const begin = r.ends[j];
    const end = r.ends[j + 1];
    if (end > begin) csv.set(r.csv.subarray(begin, end), at);
    at += end - begin;
  }
  return { problem, csv, refused, rows: first.rows, computed };
}
