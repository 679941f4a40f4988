// Draws MathML lines with MathJax 3 as SVG, for tools/mathjax_compare.py: a test oracle only.
// Reads one JSON object a line from standard input ({"mathml": ..., "svg": path}), writes each
// SVG at 32 px per em without antialiasing, so that each element keeps its own colour, and
// prints one JSON answer a line ({"svg": path, "baseline": the baseline's row of pixels} or
// {"svg": path, "error": text}).
'use strict';

const readline = require('readline');
const fs = require('fs');
const {mathjax} = require('mathjax-full/js/mathjax.js');
const {MathML} = require('mathjax-full/js/input/mathml.js');
const {SVG} = require('mathjax-full/js/output/svg.js');
const {liteAdaptor} = require('mathjax-full/js/adaptors/liteAdaptor.js');
const {RegisterHTMLHandler} = require('mathjax-full/js/handlers/html.js');
require('mathjax-full/js/util/entities/all.js');

const PIXELS_PER_EM = 32;
// MathJax counts pixels by the ex it is given over its font's x-height (0.442 em): given this ex,
// a length in pixels is that many pixels at 32 per em, as in our drawing.
const EX = PIXELS_PER_EM * 0.442;
const MARGIN = 500;

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const document = mathjax.document('', {
  InputJax: new MathML(),
  OutputJax: new SVG({fontCache: 'none'}),
});

// The source's own attributes, copied onto the drawing, are not escaped there.
function dropSourceAttributes(node) {
  if (adaptor.kind(node) === '#text') return;
  for (const {name} of adaptor.allAttributes(node)) {
    if (name.startsWith('data-') && name !== 'data-mml-node' && name !== 'data-c') adaptor.removeAttribute(node, name);
  }
  for (const child of adaptor.childNodes(node)) dropSourceAttributes(child);
}

function draw(mathml) {
  const display = /^<(\w+:)?math\b[^>]*\sdisplay\s*=\s*["']block["']/.test(mathml);
  const container = document.convert(mathml, {display, em: PIXELS_PER_EM, ex: EX, containerWidth: 1000000});
  const svg = adaptor.firstChild(container);
  // A labelled row spans the width of the page, without a box of its own.
  if (!adaptor.getAttribute(svg, 'viewBox')) throw new Error('no view box (a labelled row spans the page)');
  // The view box is in thousandths of an em; ink may stand out of it.
  const box = adaptor.getAttribute(svg, 'viewBox').split(/\s+/).map(Number);
  box[0] -= MARGIN;
  box[1] -= MARGIN;
  box[2] += 2 * MARGIN;
  box[3] += 2 * MARGIN;
  adaptor.setAttribute(svg, 'viewBox', box.join(' '));
  adaptor.setAttribute(svg, 'width', (box[2] * PIXELS_PER_EM / 1000).toFixed(3) + 'px');
  adaptor.setAttribute(svg, 'height', (box[3] * PIXELS_PER_EM / 1000).toFixed(3) + 'px');
  adaptor.setAttribute(svg, 'shape-rendering', 'crispEdges');
  adaptor.removeAttribute(svg, 'style');
  dropSourceAttributes(svg);
  // The baseline is y = 0 of the view box.
  return {svg: adaptor.outerHTML(svg), baseline: -box[1] * PIXELS_PER_EM / 1000};
}

const input = readline.createInterface({input: process.stdin});
input.on('line', (text) => {
  const request = JSON.parse(text);
  const answer = {svg: request.svg};
  try {
    const drawn = draw(request.mathml);
    fs.writeFileSync(request.svg, drawn.svg);
    answer.baseline = drawn.baseline;
  } catch (error) {
    answer.error = String(error && error.message ? error.message : error);
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
});
