// Plays a terminal's bytes through @xterm/headless (the emulator of VS Code's terminal) and
// prints its screen after each prefix asked for, one line per cell, for the tests to compare.
// Usage: node xtermscreen.js NODE_MODULES COLUMNS ROWS BYTES_FILE [OFFSET...]
//   Without offsets the screen is printed once, after all the bytes.
// Output: "screen N" before each screen, then per cell "x y code fg bg flags": code the
// character's code point (32 for an empty cell), fg and bg "d" (the terminal's own), "pN"
// (palette colour N) or "rRRGGBB", flags of "b" bold, "i" inverse, "m" dim or "-".
'use strict';
const path = require('path');
const fs = require('fs');

const [modules, columns, rows, file, ...offsets] = process.argv.slice(2);
const { Terminal } = require(path.join(modules, '@xterm', 'headless'));
const cols = Number(columns), height = Number(rows);
const term = new Terminal({ cols, rows: height, allowProposedApi: true, scrollback: 0 });
const bytes = fs.readFileSync(file);
const ends = offsets.length ? offsets.map(Number) : [bytes.length];

function colour(cell, fg) {
    if (fg ? cell.isFgDefault() : cell.isBgDefault()) return 'd';
    const value = fg ? cell.getFgColor() : cell.getBgColor();
    if (fg ? cell.isFgRGB() : cell.isBgRGB()) return 'r' + value.toString(16).padStart(6, '0');
    return 'p' + value;
}

function screen(index) {
    const lines = ['screen ' + index];
    const buffer = term.buffer.active;
    const cell = buffer.getNullCell();
    for (let y = 0; y < height; ++y) {
        const line = buffer.getLine(buffer.viewportY + y);
        for (let x = 0; x < cols; ++x) {
            line.getCell(x, cell);
            const chars = cell.getChars();
            const code = chars.length ? chars.codePointAt(0) : 32;
            let flags = (cell.isBold() ? 'b' : '') + (cell.isInverse() ? 'i' : '') +
                        (cell.isDim() ? 'm' : '');
            lines.push(`${x} ${y} ${code} ${colour(cell, true)} ${colour(cell, false)} ${flags || '-'}`);
        }
    }
    return lines.join('\n') + '\n';
}

// Terminal input as UTF-8 bytes: written as a Uint8Array, xterm.js decodes it itself.
let from = 0, out = '';
function next(i) {
    if (i === ends.length) {
        process.stdout.write(out);
        return;
    }
    const end = Math.min(ends[i], bytes.length);
    term.write(bytes.subarray(from, end), () => {
        from = end;
        out += screen(i);
        next(i + 1);
    });
}
next(0);
