// The archive's search, run in the browser as the reader's Search runs: the phrase with
// the ASCII letters' case ignored, in the checked fields, tested in the order author, title,
// keywords, body; one hit per article, in magazine, department and article order. The data
// is loaded a script at a time (search-data.js, then each magazine's chunks), so that it
// works from disk and never holds more than one chunk.
"use strict";

(function () {
  var archive = window.MagviewArchive;
  var form = document.querySelector("form[role=search]");
  var progress = document.getElementById("progress");
  var results = document.getElementById("results");
  var unsearchedBox = document.getElementById("unsearched");
  var glyphs = Array.from(archive.glyphs);
  var aliases = new Map();
  var aliasChars = Array.from(archive.aliases);
  for (var i = 0; i + 1 < aliasChars.length; i += 2) aliases.set(aliasChars[i], aliasChars[i + 1]);
  var MaxPhrase = 128;
  var MaxShown = 160;

  // A character of the data's form (one per PC byte, the character of the byte's code) from
  // one the user typed; null when the PC character set has none.
  function pcCharacter(c) {
    var code = c.codePointAt(0);
    if (code < 128) return c;
    var byte = glyphs.indexOf(c);
    if (byte >= 0) return String.fromCharCode(byte);
    return aliases.has(c) ? aliases.get(c) : null;
  }

  function codePointName(c) {
    var hex = c.codePointAt(0).toString(16).toUpperCase();
    while (hex.length < 4) hex = "0" + hex;
    return "U+" + hex;
  }

  // What the page shows for text of the data's form: the PC glyphs of the bytes beyond
  // ASCII and of the control codes, a tab kept where the text is an article's line.
  function shown(text, keepTab) {
    var out = "";
    for (var i = 0; i < text.length; i++) {
      var code = text.charCodeAt(i);
      out += (code < 32 || code >= 127) && !(keepTab && code === 9) ? glyphs[code] : text[i];
    }
    return out;
  }

  function upperAscii(text) {
    return text.replace(/[a-z]+/g, function (s) { return s.toUpperCase(); });
  }

  // The phrase as a pattern: each letter in both cases, every other character as itself.
  function phrasePattern(phrase) {
    var source = "";
    for (var i = 0; i < phrase.length; i++) {
      var c = phrase[i];
      if (c >= "A" && c <= "Z") {
        source += "[" + c + c.toLowerCase() + "]";
      } else {
        var hex = phrase.charCodeAt(i).toString(16);
        while (hex.length < 4) hex = "0" + hex;
        source += "\\u" + hex;
      }
    }
    return new RegExp(source);
  }

  function Search(phrase, fields) {
    this.phrase = phrase;
    this.pattern = phrasePattern(phrase);
    this.fields = fields;
  }

  // True when the phrase is in the text; the empty phrase is in every text but the empty one.
  Search.prototype.contains = function (text) {
    return text.length > 0 && (this.phrase.length === 0 || this.pattern.test(text));
  };

  Search.prototype.find = function (text) {
    if (text.length === 0) return -1;
    return this.phrase.length === 0 ? 0 : text.search(this.pattern);
  };

  // One article: [department, article, title, author, keywords, body, problem].
  Search.prototype.test = function (record) {
    if (this.fields.author && this.contains(record[3])) return { kind: "author" };
    if (this.fields.title && this.contains(record[2])) return { kind: "title" };
    if (this.fields.keywords && this.contains(record[4])) return { kind: "keywords" };
    if (!this.fields.body) return null;
    var body = record[5];
    var at = body === null ? -1 : this.find(body);
    var complete = record.length <= 6;
    if (at >= 0 && (complete || afterRead(body, at))) return { kind: "body", at: at, body: body };
    return complete ? null : { kind: "unsearched", problem: record[6] };
  };

  // Whether the text of a body that could be read only in part goes on far enough past a
  // match at `at` for the search to take the match: the hit line ends in it, and the line
  // after it ends too or holds afterContext characters.
  function afterRead(body, at) {
    var lineEnd = body.indexOf("\r", at + 1);
    if (lineEnd < 0) return false;
    return body.indexOf("\r", lineEnd + 1) >= 0 || body.length - (lineEnd + 1) >= archive.afterContext;
  }

  function element(name, text, className) {
    var e = document.createElement(name);
    if (text !== undefined) e.textContent = text;
    if (className) e.className = className;
    return e;
  }

  var Escapes = { "&": "&amp;", "<": "&lt;", ">": "&gt;", "\"": "&quot;", "'": "&#39;" };

  // Text as markup that shows it as it stands.
  function escaped(text) {
    return text.replace(/[&<>"']/g, function (c) { return Escapes[c]; });
  }

  // The hit line of a body hit as markup, the phrase marked, cut around the match when it is
  // long; and its number, counting lines as the article page does (a CR ends one).
  function hitLine(body, at, length) {
    var start = body.lastIndexOf("\r", at) + 1;
    var number = 1;
    for (var cr = body.indexOf("\r"); cr >= 0 && cr < start; cr = body.indexOf("\r", cr + 1)) number++;
    var end = body.indexOf("\r", start);
    if (end < 0) end = body.length;
    var from = Math.max(start, at - 60), to = Math.min(end, Math.max(at + length, from) + 100);
    if (to - from > MaxShown + length) to = from + MaxShown + length;
    function part(a, b) {
      return b <= a ? "" : escaped(shown(body.slice(a, b).replace(/\n/g, ""), true));
    }
    var markEnd = Math.min(at + length, to);
    var marked = part(Math.max(at, from), markEnd);
    var markup = (from > start ? "…" : "") + part(from, Math.min(at, to)) +
      (marked ? "<mark>" + marked + "</mark>" : "") + part(Math.max(markEnd, from), to) +
      (to < end ? "…" : "");
    return { number: number, markup: markup };
  }

  var KindText = { author: "the author's name", title: "the title", keywords: "the keywords", body: "the body" };

  // One hit as markup: a chunk's hits go into the page as one piece of markup, which leaves
  // the browser no script object to keep for each of their elements.
  function hitMarkup(magazine, record, hit, phrase) {
    var href = magazine.folder + "/" + record[0] + "-" + record[1] + ".html";
    var where = "found in " + KindText[hit.kind];
    var line = null;
    if (hit.kind === "body") {
      line = hitLine(hit.body, hit.at, phrase.length);
      href += "#L" + line.number;
      where += ", line " + line.number;
    }
    return (line ? "<li data-line=\"" + line.number + "\">" : "<li>") + "<a href=\"" + escaped(href) +
      "\">" + escaped(record[2].length ? shown(record[2]) : "(untitled)") + "</a> " +
      "<span class=\"about\" data-kind=\"" + hit.kind + "\">" +
      escaped(magazine.name + " · " + magazine.departments[record[0] - 1] + " · " + where) +
      "</span>" + (line ? "<br><code class=\"hit\">" + line.markup + "</code>" : "") + "</li>";
  }

  function showUnsearched(magazine, record, problem) {
    if (!unsearchedBox.firstChild) {
      unsearchedBox.appendChild(element("h2", "Articles not searched"));
      unsearchedBox.appendChild(element("ul"));
    }
    var item = element("li", (record[2].length ? shown(record[2]) : "(untitled)") + " (" +
                       magazine.name + "): " + problem);
    unsearchedBox.lastChild.appendChild(item);
  }

  function run(phrase, fields) {
    var search = new Search(phrase, fields);
    var magazines = archive.magazines;
    var total = 0, tested = 0, found = 0;
    magazines.forEach(function (m) { total += m.articles; });
    var m = 0, chunk = 0;

    function report(magazine) {
      progress.textContent = "Searching " + magazine.name + " (magazine " + (m + 1) + " of " +
        magazines.length + "): " + tested + " of " + total + " articles tested, " + found + " found.";
    }

    function finish() {
      progress.textContent = found === 0 ? "Nothing found: no items were found by the search operation."
        : found + (found === 1 ? " article" : " articles") + " found in " + magazines.length +
          (magazines.length === 1 ? " magazine." : " magazines.");
      document.documentElement.dataset.search = "done";
    }

    function next() {
      while (m < magazines.length && chunk >= magazines[m].chunks) { m++; chunk = 0; }
      if (m >= magazines.length) { finish(); return; }
      var magazine = magazines[m];
      report(magazine);
      var script = document.createElement("script");
      window.MagviewChunk = function (records) {
        var items = "", count = 0;
        records.forEach(function (record) {
          var hit = search.test(record);
          tested++;
          if (hit === null) return;
          if (hit.kind === "unsearched") { showUnsearched(magazine, record, hit.problem); return; }
          found++;
          items += hitMarkup(magazine, record, hit, phrase);
          count++;
        });
        // Each chunk's hits are a list of their own, which the browser lays out once: a
        // list of thousands that grew by each chunk would be laid out again every time.
        if (items) {
          results.insertAdjacentHTML("beforeend", "<ol class=\"hits\" start=\"" + (found - count + 1) +
                                     "\">" + items + "</ol>");
        }
      };
      script.onload = script.onerror = function (event) {
        script.remove();
        if (event.type === "error") {
          showUnsearched(magazine, ["", "", "part " + (chunk + 1) + " of its search data"],
                         "cannot be loaded");
        }
        chunk++;
        report(magazine);
        setTimeout(next, 0);
      };
      script.src = magazine.folder + "/search-" + (chunk + 1) + ".js";
      document.body.appendChild(script);
    }
    next();
  }

  var params = new URLSearchParams(location.search);
  if (!params.has("q")) return;
  var typed = params.get("q");
  form.elements.q.value = typed;
  var fields = { keywords: true, author: true, title: true, body: true };
  if (params.has("f") || params.has("in")) {
    var chosen = params.getAll("in");
    Object.keys(fields).forEach(function (name) { fields[name] = chosen.indexOf(name) >= 0; });
  }
  Array.from(form.elements["in"]).forEach(function (box) { box.checked = fields[box.value]; });

  var phrase = "";
  for (var c of typed) {
    var pc = pcCharacter(c);
    if (pc === null) {
      progress.textContent = "The phrase holds " + codePointName(c) +
        ", which the PC character set lacks.";
      document.documentElement.dataset.search = "done";
      return;
    }
    phrase += pc;
  }
  run(upperAscii(phrase).slice(0, MaxPhrase), fields);
})();
