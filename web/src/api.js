// A thin API over the worker protocol: each call is a promise; long calls
// report progress and can be cancelled. A call the core cannot stop between
// steps (the uncertainty run) is cancelled by ending its worker and starting
// a fresh one.
"use strict";

export class Quarn {
  constructor(url = "worker.js") {
    this.url = url;
    this.nextId = 1;
    this.pending = new Map();
    this.start();
  }

  start() {
    this.worker = new Worker(this.url);
    this.worker.onmessage = (event) => {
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
  }

  // Returns { id, promise }.
  call(action, args = {}, onProgress = null) {
    const id = this.nextId++;
    const promise = new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, onProgress });
    });
    this.worker.postMessage({ id, action, ...args });
    return { id, promise };
  }

  // Stops a call between two of its steps (many chemicals).
  cancel(id) {
    this.worker.postMessage({ id: this.nextId++, action: "cancel", target: id });
  }

  // Ends the worker and everything it runs; pending calls fail as cancelled.
  restart() {
    this.worker.terminate();
    for (const call of this.pending.values()) call.reject(new Error("cancelled"));
    this.pending.clear();
    this.start();
  }

  columns() { return this.call("columns").promise; }
  environmentTable() { return this.call("environmentTable").promise; }
  readEnvironment(text) { return this.call("readEnvironment", { text }).promise; }
  readChemicals(text) { return this.call("readChemicals", { text }).promise; }
  compute(cells, options) { return this.call("compute", { cells, options }).promise; }
  uncertainty(cells, options, onProgress) { return this.call("uncertainty", { cells, options }, onProgress); }
  timeCourseCsv(cells, options) { return this.call("timeCourseCsv", { cells, options }).promise; }
  references(rows, options) { return this.call("references", { rows, options }).promise; }
  batch(text, options, onProgress) { return this.call("batch", { text, options }, onProgress); }
}
