#!/usr/bin/env python3
"""Checks the stored pages of src/content/data/pages without the program.

Every link must lead to a stored page, a command the dispatcher knows (its
table is read from src/shell/pagecommands.cpp), an anchor of the page, or an
http/mailto address; a link that starts a drill or an exercise must not be
captioned with frets, strings, a drill, a spelling, a speed or an exercise
that its command does not set; every picture must be one the pages' picture
list (PICTURES.txt) promises or one the program draws itself; every directive
must be one the page builder expands; tags that pages nest must be balanced.
Prints one line per finding and exits with 1 when there is an error.

Usage: scripts/check_pages.py [PAGES_DIR] [--pictures PICTURES_DIR]
"""

import html.parser
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_PAGES = os.path.join(HERE, "..", "src", "content", "data", "pages")
DEFAULT_PICTURES = os.path.join(HERE, "..", "src", "content", "data", "pictures", "file")

# Pages the program asks for by name (or that stand for another page).
PROGRAM_PAGES = {"default.htm", "_default.htm", "_index.htm", "_start1.htm", "_welcome.htm",
                 "_user.htm", "_gtuning.htm", "_btuning.htm", "_special.htm", "_mode1.htm",
                 "_ready.htm"} | {f"_lesson{n:02d}.htm" for n in range(1, 20)}

# Pages that must exist.
REQUIRED_PAGES = PROGRAM_PAGES - {"_default.htm"} | {
    "_nav.htm", "_start2.htm", "_controls.htm", "_chart.htm", "_tuning.htm", "_about.htm",
    "_tips.htm", "_whatkind.htm", "_usersettings.htm", "_midiinfo.htm", "_bottom.htm",
    "browser.htm", "_se_top.htm", "_se_bottom.htm", "ctrls.htm", "instr1.htm", "_ref1.htm",
    "chromatable.htm"}

NAV_LESSON_TITLES = [
    "The chromatic scale", "SE 1: The Shuttle", "Fretboard exercises", "PACING pos-to-note",
    "PACING note-to-pos", "Q & A pos-to-note", "Q & A note-to-pos", "Drill design",
    "Sharp, flat, natural", "Fret by fret", "String by string", "Area training I",
    "Area training II", "Special exercises", "SE 2: The Comb", "SE 3: Zig-zag",
    "SE 4: Criss-cross", "Refreshers", "Conclusion"]

# The dispatcher's table of page commands is read from its source, so that a
# link to a command the program does not know fails here and not in front of
# a student ("ERROR: command unhandled").
COMMAND_TABLE_SOURCE = os.path.join(HERE, "..", "src", "shell", "pagecommands.cpp")

# Rows the lesson pages rely on that are being added to the table on another
# branch; each is (match, name) as the table writes it. Once a row is in the
# table the checker says so, and the row can go from this list.
ANNOUNCED_ROWS = []

# Controls of the main window that a "&" command can reach (name prefix CB_, NE_, RB_, CO_).
SETTABLE_CONTROLS = {"CB_TIMED", "CB_TICK", "CB_CHORD", "CB_NOTE", "CB_PLAYQ", "CB_AREA",
                     "CB_FBDNUMBERS", "CB_STAFFNOTE", "CB_HINTS", "NE_FROMFRET",
                     "NE_FROMSTRING", "NE_TOSTRING"}

CALC_NAMES = {"inc", "qnote", "bgcolor", "ForeColor", "user_list", "user_page", "customize",
              "username", "prev", "next", "prevnext", "inst", "notation_system", "octave_numbers",
              "notation_style", "headstock", "length", "steelnylon", "dots", "fretboard",
              "firststring", "patch", "mididevice", "mididevinfo", "tuning", "small_map",
              "area", "stringbystring", "ver", "VER", "files_dir",
              "progress_summary", "progress_maps", "progress_weakest", "progress_strings",
              "progress_frets", "progress_days", "progress_calendar"}

GENERATED_PICTURE_PREFIXES = ("KBDSHORTCUTS.BMP", "STAFF", "STATUS.BMP", "FRET_", "VERT_LINE",
                              "STRING_", "DOTLINE.BMP", "PROGRESS_")

# Sections filtered by the page builder, and where they make sense.
SECTION_TAGS = {"guitar", "bass", "norepeat"}
BALANCED_TAGS = {"table", "a", "font", "center", "nobr", "select", "ul", "ol", "b", "i",
                 "sup", "sub"} | SECTION_TAGS
NAMED_COLOURS = {"black", "white", "gray", "grey", "silver", "red", "green", "blue", "yellow",
                 "navy", "maroon"}
# Tags a page may use: what the viewer renders.
KNOWN_TAGS = {"html", "head", "title", "body", "frameset", "frame", "table", "tr", "td", "th",
              "font", "img", "nobr", "sup", "sub", "br", "p", "b", "i", "a", "center", "select",
              "option", "input", "ul", "ol", "li", "hr"} | SECTION_TAGS

DIRECTIVE = re.compile(r"<!--#(.*?)-->", re.S)


class Finding:
    def __init__(self, quiet=False):
        self.errors = 0
        self.warnings = 0
        self.quiet = quiet
        self.lines = []

    def error(self, page, text):
        self.errors += 1
        self.report(f"ERROR   {page}: {text}")

    def warn(self, page, text):
        self.warnings += 1
        self.report(f"warning {page}: {text}")

    def report(self, line):
        self.lines.append(line)
        if not self.quiet:
            print(line)


def directive_tokens(body):
    """Splits a directive body the way the page builder does: blanks separate,
    quotes hold a token together, blanks around "=" vanish."""
    body = re.sub(r"[ \r\n\b]*=[ \r\n\b]*", "=", body).strip()
    tokens, cur, quote = [], "", None
    for ch in body:
        if quote:
            cur += ch
            if ch == quote:
                quote = None
        elif ch in "\"'":
            cur += ch
            quote = ch
        elif ord(ch) <= 32:
            if cur:
                tokens.append(cur)
            cur = ""
        else:
            cur += ch
    if cur:
        tokens.append(cur)
    return tokens


def static_expand(text):
    """Replaces the directives whose expansion is a fixed text, so that links
    built from them can be checked; every other directive becomes empty."""
    def repl(m):
        tokens = directive_tokens(m.group(1))
        if len(tokens) >= 2 and tokens[0] == "calc" and tokens[1] == "user_page":
            return "_user.htm"
        if len(tokens) >= 2 and tokens[0] == "calc" and tokens[1] == "inc":
            return "1"
        return ""
    return DIRECTIVE.sub(repl, text)


def check_directives(name, text, pages, out):
    for m in DIRECTIVE.finditer(text):
        tokens = directive_tokens(m.group(1))
        if not tokens:
            out.error(name, f"empty directive {m.group(0)!r}")
            continue
        cmd, params = tokens[0], tokens[1:]
        if cmd.upper() == "FILE":
            if not params or not params[0].lower().startswith("src="):
                out.error(name, f"FILE directive without src=: {m.group(0)!r}")
                continue
            target = params[0].split("=", 1)[1].replace('"', "").strip()
            if target.lower() not in pages:
                out.error(name, f"FILE includes a page that is not stored: {target}")
        elif cmd == "calc":
            if not params:
                out.error(name, "calc directive without a macro name")
                continue
            macro = params[0]
            if macro.startswith("se_"):
                word = macro[3:].upper()
                if not any(k in word for k in ("SHU", "COM", "ZIG", "CRI")):
                    out.error(name, f"special exercise macro names no exercise: {macro}")
            elif macro.startswith("ShuttleStrings"):
                pass
            elif macro not in CALC_NAMES:
                out.error(name, f"unknown calc macro: {macro}")
            elif macro == "area":
                if len(params) < 2 or not params[1].isdigit() or int(params[1]) < 1:
                    out.error(name, f"area macro needs a group size of at least 1: {m.group(0)!r}")
                if len(params) > 2 and params[2] != "b":
                    out.error(name, f"area macro's third parameter must be b: {m.group(0)!r}")
            elif macro in ("prev", "next", "prevnext"):
                if not re.fullmatch(r"_lesson\d\d\.htm", name):
                    out.error(name, f"lesson bar macro on a page that is not a lesson: {macro}")
                if len(params) > 1 and params[1] != "bottom":
                    out.error(name, f"lesson bar macro's parameter must be bottom: {m.group(0)!r}")
                num = int(name[7:9]) if re.fullmatch(r"_lesson\d\d\.htm", name) else 0
                if "prev" in macro and num <= 1:
                    out.error(name, "lesson bar offers a lesson before the first")
                if "next" in macro and num >= 19:
                    out.error(name, "lesson bar offers a lesson after the last")
        elif cmd.upper() == "YEAR":
            pass
        elif cmd.lower() == "include":
            out.error(name, "include directives are never expanded")
        else:
            out.error(name, f"unknown directive: {m.group(0)!r}")
    # A comment that looks like a directive but has a blank after "<!--" stays a comment.
    for m in re.finditer(r"<!--\s+#", text):
        out.warn(name, "comment with a blank before '#' is not a directive")


def read_command_table(path=COMMAND_TABLE_SOURCE):
    """The dispatcher's rows, in the order it tries them: (match, name)."""
    try:
        source = open(path, encoding="utf-8").read()
    except OSError:
        return []
    rows = []
    for m in re.finditer(r'm_table\.Add\(\s*Match::(Exact|Anywhere|AtStart)\s*,\s*"([^"]*)"'
                         r'|\baddPicker\(\s*"([^"]*)"', source):
        rows.append(("Exact", m.group(3)) if m.group(3) else (m.group(1), m.group(2)))
    return rows


def command_rows(out=None):
    """The table's rows followed by the announced rows it does not hold yet."""
    rows = read_command_table()
    if not rows and out is not None:
        out.error("pagecommands.cpp", f"no command table found in {os.path.relpath(COMMAND_TABLE_SOURCE)}")
    for row in ANNOUNCED_ROWS:
        if row in rows:
            if out is not None:
                out.warn("check_pages.py", f"{row[1]!r} is in the command table now: drop it from ANNOUNCED_ROWS")
        else:
            rows.append(row)
    return rows


ROWS = None


def row_for(command, rows):
    """The row the dispatcher runs for a command (one "^" already removed):
    exact names keep their case, prefixes are sought in the upper-cased text."""
    up = command.upper()
    for match, name in rows:
        if (match == "Exact" and command == name) or (match == "Anywhere" and name in up) or \
                (match == "AtStart" and up.startswith(name)):
            return name
    return None


# What a matched row needs of the rest of the command to do its work.
ROW_ARGUMENTS = {
    "SAMPLE.": r"SAMPLE\.[1-4]N?",          # drill 1..4, "N" for the natural notes
    "SES.": r"SES\.1[0-7](\.\d\d)?",        # one string: 10 + string number, then MM
    "SE.": r"SE\.[1-4](\.\d\d)?",           # Shuttle, Comb, Zig-zag, Criss-cross, then MM
    "MIDI:": r"MIDI:(\d{1,3})(\.(\d{1,3}))?",  # note, then program
}


def command_problem(text):
    """Why a link or control command would not be carried out, or None."""
    global ROWS
    if ROWS is None:
        ROWS = command_rows()
    if text.startswith("&"):
        return None  # checked part by part by check_settings
    if text.startswith("%"):
        if re.fullmatch(r"%[FS][B#]\d+(\.\d+)?", text.upper()) is None:
            return "not a drill-area preset (%F or %S, # or b, from[.count])"
        return None
    command = text[1:] if text.startswith("^") else text
    row = row_for(command, ROWS)
    if row is None:
        # Web and mail addresses that no row names open all the same.
        if re.fullmatch(r"(?i)(https?|mailto):\S+", command):
            return None
        return "command unhandled"
    rule = ROW_ARGUMENTS.get(row)
    if rule:
        m = re.fullmatch(rule, command.upper())
        if m is None:
            return f"{row} takes no such arguments"
        if row == "MIDI:" and any(g is not None and int(g) > 127 for g in (m.group(1), m.group(3))):
            return "a MIDI note or program above 127"
    return None


def known_command(text):
    """True when the dispatcher (or the drill) carries the command out."""
    return command_problem(text) is None


KEPT = "kept"  # a setting the link leaves as it is


def command_sets(text):
    """What a link that starts a drill or exercise sets, or None for other
    commands: frets and strings as (from, to) or "all", drill number,
    spelling ("sharp", "flat", "natural"), MM (a number or KEPT), exercise."""
    up = text.lstrip("^").upper()
    if text.startswith("%"):
        m = re.fullmatch(r"%([FS])([B#])(\d+)(?:\.(\d+))?", up)
        if not m:
            return None
        first, count = int(m.group(3)), int(m.group(4) or 1)
        span = (first, first + count - 1)
        return {"frets": span if m.group(1) == "F" else (0, 12),
                "strings": "all" if m.group(1) == "F" else span,
                "drill": 1, "spelling": "flat" if m.group(2) == "B" else "sharp", "mm": KEPT}
    m = re.fullmatch(r"SAMPLE\.([1-4])(N?)", up)
    if m:
        drill = int(m.group(1))
        return {"frets": (0, 3), "strings": "all", "drill": drill,
                "spelling": "natural" if m.group(2) else "sharp", "mm": 60 if drill < 3 else KEPT}
    m = re.fullmatch(r"SES\.(1[0-7])(?:\.(\d\d))?", up)
    if m:
        string = int(m.group(1)) - 10
        return {"strings": (string, string), "exercise": "string",
                "mm": int(m.group(2)) if m.group(2) else KEPT}
    m = re.fullmatch(r"SE\.([1-4])(?:\.(\d\d))?", up)
    if m:
        return {"exercise": ["shuttle", "comb", "zig-zag", "criss-cross"][int(m.group(1)) - 1],
                "mm": int(m.group(2)) if m.group(2) else KEPT}
    return None


def caption_names(caption):
    """What a link's words promise, in the terms of command_sets; a caption
    that names nothing promises nothing."""
    text = re.sub(r"\s+", " ", caption).strip().lower()
    names = {}
    m = re.search(r"\bfrets? (\d+)(?: (?:to|-) (\d+))?", text)
    if m:
        names["frets"] = (int(m.group(1)), int(m.group(2) or m.group(1)))
    if re.search(r"\ball (?:the )?strings\b", text):
        names["strings"] = "all"
    m = re.search(r"\bstrings? (\d+)(?: (?:to|and|-) (\d+))?", text)
    if m:
        names["strings"] = (int(m.group(1)), int(m.group(2) or m.group(1)))
    m = re.search(r"\bdrill (\d+)", text)
    if m:
        names["drill"] = int(m.group(1))
    spellings = set()
    if re.search(r"\bsharps?\b", text):
        spellings.add("sharp")
    if re.search(r"\bflats?\b", text):
        spellings.add("flat")
    if re.search(r"\bnaturals?\b", text):
        spellings.add("natural")
    if re.search(r"\ball (?:twelve )?notes\b|\bevery note\b|\bchromatic\b", text):
        spellings.add("chromatic")
    if spellings:
        names["spelling"] = spellings
    m = re.search(r"\bmm ?= ?(\d+)", text)
    if m:
        names["mm"] = int(m.group(1))
    elif re.search(r"\bmm slider\b|\bcurrent mm\b|\bspeed you (?:set|have)\b", text):
        names["mm"] = KEPT
    for exercise in ("shuttle", "comb", "zig-zag", "criss-cross"):
        if exercise in text:
            names["exercise"] = exercise
    return names


def caption_mismatches(href, caption):
    """The things a drill link's caption names that its command does not set."""
    sets = command_sets(href)
    if sets is None:
        return []
    problems = []
    for key, named in caption_names(caption).items():
        if key == "spelling":
            have = sets.get("spelling")
            for s in sorted(named):
                ok = have in ("sharp", "flat") if s == "chromatic" else have == s
                if not ok:
                    problems.append(f"names {s} notes, the command sets {have or 'no spelling'}")
            continue
        if key == "exercise" and sets.get("exercise") == "string" and named == "shuttle":
            continue  # the one-string exercise is a shuttle
        have = sets.get(key)
        if have != named:
            show = {"mm": "MM", "frets": "frets", "strings": "strings", "drill": "drill",
                    "exercise": "exercise"}[key]
            problems.append(f"names {show} {describe(named)}, the command sets {describe(have)}")
    return problems


def describe(value):
    if value is None:
        return "none"
    if value == KEPT:
        return "none (keeps the current one)"
    if isinstance(value, tuple):
        return f"{value[0]}" if value[0] == value[1] else f"{value[0]} to {value[1]}"
    return str(value)


def check_settings(page, text, out):
    """A "&" command: parts cut at "?", each CONTROL or CONTROL=VALUE."""
    if text.startswith("&&"):
        return
    parts = re.findall(r"[^?]*\?|[^?]+$", text)
    for part in parts:
        clean = part.replace("?", "").replace("&", "").strip().upper()
        if not clean:
            continue
        control = clean.split("=", 1)[0]
        if control not in SETTABLE_CONTROLS:
            out.error(page, f"settings command reaches no control: {part!r} in {text!r}")


def check_colour(page, attr, value, out):
    if re.fullmatch(r"#[0-9A-Fa-f]{6}", value) or value.lower() in NAMED_COLOURS:
        return
    out.error(page, f"{attr}={value!r} is not a #RRGGBB colour")


class PageParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = []       # (tag, attrs, line)
        self.ends = []       # (tag, line)
        self.anchors = set()
        self.text = []
        self.links = []      # (href, caption, line) of every link with an href
        self._open_link = None

    def handle_starttag(self, tag, attrs):
        self.tags.append((tag, dict(attrs), self.getpos()[0]))
        for k, v in attrs:
            if k == "name" and tag == "a" and v:
                self.anchors.add(v)
        if tag == "a" and dict(attrs).get("href") is not None:
            self._open_link = [dict(attrs)["href"], "", self.getpos()[0]]

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)

    def handle_endtag(self, tag):
        self.ends.append((tag, self.getpos()[0]))
        if tag == "a" and self._open_link is not None:
            self.links.append(tuple(self._open_link))
            self._open_link = None

    def handle_data(self, data):
        self.text.append(data)
        if self._open_link is not None:
            self._open_link[1] += data


def load_picture_list(pages_dir, out):
    path = os.path.join(pages_dir, "PICTURES.txt")
    names = {}
    if not os.path.exists(path):
        out.error("PICTURES.txt", "missing")
        return names
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split()
            size = parts[1] if len(parts) > 1 else ""
            if not re.fullmatch(r"\d+x\d+", size):
                out.error("PICTURES.txt", f"no WIDTHxHEIGHT for {parts[0]}")
            names[parts[0].upper()] = size
    return names


def picture_resolves(src, stored):
    up = src.strip().upper()
    up = up.rsplit("/", 1)[-1]
    if up in stored:
        return True
    return any(up.startswith(p) for p in GENERATED_PICTURE_PREFIXES)


def check_page(name, raw, pages, stored_pictures, used_pictures, linked, out):
    check_directives(name, raw, pages, out)
    text = static_expand(raw)
    if re.search(r"<script|javascript:|\bstyle\s*=", text, re.I):
        out.error(name, "scripts and style attributes are not for these pages")
    if re.search(r"<!--\s*#", text):
        out.error(name, "a directive is left after expansion (unterminated?)")
    parser = PageParser()
    parser.feed(text)
    parser.close()

    opened = {}
    for tag, attrs, line in parser.tags:
        if tag not in KNOWN_TAGS:
            out.error(name, f"line {line}: tag <{tag}> is not one the viewer renders")
        if tag in BALANCED_TAGS:
            opened[tag] = opened.get(tag, 0) + 1
        for attr in ("bgcolor", "color"):
            if attr in attrs and attrs[attr] is not None:
                check_colour(name, f"line {line}: {attr}", attrs[attr], out)
        if tag in ("guitar", "bass") and name not in ("_tuning.htm", "_user.htm"):
            out.warn(name, f"line {line}: <{tag}> is filtered only on the tuning and user pages")
        if "onclick" in attrs:
            cmd = attrs["onclick"] or ""
            if tag not in ("input", "select"):
                out.error(name, f"line {line}: onclick on <{tag}> is not a page control")
            if cmd.startswith("&"):
                check_settings(name, cmd, out)
            elif command_problem(cmd):
                out.error(name, f"line {line}: onclick command {cmd!r}: {command_problem(cmd)}")
        if tag == "input" and (attrs.get("type") or "").lower() != "button":
            out.error(name, f"line {line}: only input type=button is a page control")
        if tag == "a" and "href" in attrs:
            check_link(name, line, attrs.get("href") or "", attrs.get("target"), parser.anchors,
                       pages, linked, out)
        if tag == "frame":
            src = attrs.get("src") or ""
            if src.lower() not in pages and src.lower() != "_default.htm":
                out.error(name, f"frame source is not stored: {src}")
            linked.add(src.lower())
        if tag == "img":
            src = attrs.get("src") or ""
            if not picture_resolves(src, stored_pictures):
                out.error(name, f"line {line}: picture neither listed nor generated: {src}")
            used_pictures.add(src.strip().upper())
    for href, caption, line in parser.links:
        for problem in caption_mismatches(href, caption):
            out.error(name, f"line {line}: link {href!r} captioned {' '.join(caption.split())!r} {problem}")
    for tag, line in parser.ends:
        if tag in BALANCED_TAGS:
            opened[tag] = opened.get(tag, 0) - 1
    for tag, balance in sorted(opened.items()):
        if balance != 0:
            out.error(name, f"<{tag}> opened and closed {'+' if balance > 0 else ''}{balance} times unevenly")
    return parser


def check_link(name, line, href, target, anchors, pages, linked, out):
    if href == "" or href.upper() == "DUMMY":
        return
    if href.startswith("#"):
        if href[1:] not in anchors:
            out.error(name, f"line {line}: anchor not on the page: {href}")
        return
    if href[0] in "!%^":
        if command_problem(href):
            out.error(name, f"line {line}: link command {href!r}: {command_problem(href)}")
        return
    if href.startswith("&"):
        out.error(name, f"line {line}: a link cannot carry a settings command (use a button): {href!r}")
        return
    if ":" in href:
        if command_problem(href):
            out.error(name, f"line {line}: link address {href!r}: {command_problem(href)}")
        return
    if href.lower() not in pages and href.lower() != "_default.htm":
        out.error(name, f"line {line}: link to a page that is not stored: {href}")
    linked.add(href.lower())
    if (target or "").lower() != "client" and name not in ("default.htm",):
        out.error(name, f"line {line}: page link without target=client: {href}")


def check_lesson_titles(pages_dir, out):
    nav = open(os.path.join(pages_dir, "_nav.htm"), encoding="latin-1").read()
    for n, title in enumerate(NAV_LESSON_TITLES, 1):
        page = f"_lesson{n:02d}.htm"
        m = re.search(rf'href="{page}"[^>]*>([^<]*)</a>', nav)
        nav_title = html.unescape(m.group(1)) if m else None
        if nav_title != title:
            out.error("_nav.htm", f"{page} is titled {nav_title!r}, expected {title!r}")
        path = os.path.join(pages_dir, page)
        if os.path.exists(path):
            text = open(path, encoding="latin-1").read()
            m = re.search(r"<font size=5[^>]*><b>(.*?)</b>", text)
            if not m or html.unescape(m.group(1)) != title:
                out.error(page, f"page title {m.group(1) if m else None!r} differs from the navigation bar's {title!r}")


def main(argv=None, out=None):
    args = list(sys.argv[1:] if argv is None else argv)
    pictures_dir = DEFAULT_PICTURES
    if "--pictures" in args:
        i = args.index("--pictures")
        pictures_dir = args[i + 1]
        del args[i:i + 2]
    pages_dir = args[0] if args else DEFAULT_PAGES
    out = out or Finding()
    global ROWS
    ROWS = command_rows(out)
    pages = {f.lower(): f for f in os.listdir(pages_dir) if f.lower().endswith(".htm")}
    for req in sorted(REQUIRED_PAGES):
        if req not in pages:
            out.error(req, "required page is missing")
    stored_pictures = load_picture_list(pages_dir, out)
    used_pictures, linked = set(), set()
    included = set()
    for lower, fname in sorted(pages.items()):
        raw = open(os.path.join(pages_dir, fname), encoding="latin-1").read()
        if fname != fname.lower():
            out.warn(fname, "page file names are kept in lower case")
        for m in DIRECTIVE.finditer(raw):
            tokens = directive_tokens(m.group(1))
            if tokens and tokens[0].upper() == "FILE" and len(tokens) > 1:
                included.add(tokens[1].split("=", 1)[-1].replace('"', "").strip().lower())
        check_page(fname, raw, pages, stored_pictures, used_pictures, linked, out)
    check_lesson_titles(pages_dir, out)
    for lower in sorted(pages):
        if lower not in linked and lower not in included and lower not in PROGRAM_PAGES:
            out.warn(lower, "no page links to or includes it, and the program does not ask for it")
    for pic in sorted(stored_pictures):
        shown = any(u.rsplit("/", 1)[-1] == pic or
                    (pic == "KBDSHORTCUTS.BMP" and u.startswith(pic)) for u in used_pictures)
        # The user list and the drill pages show these two; no stored page needs to.
        if not shown and pic not in ("BLANK.BMP", "ARROWSEL.BMP"):
            out.warn("PICTURES.txt", f"{pic} is listed but no page shows it")
    if not os.path.isdir(pictures_dir):
        out.error("PICTURES.txt", f"no picture folder {pictures_dir}")
    else:
        have = {f.upper() for f in os.listdir(pictures_dir)}
        for pic in sorted(stored_pictures):
            if pic not in have:
                out.error("PICTURES.txt", f"{pic} is not among the stored pictures in {os.path.relpath(pictures_dir)}")
    if not out.quiet:
        print(f"{len(pages)} pages, {out.errors} errors, {out.warnings} warnings")
    return 1 if out.errors else 0


if __name__ == "__main__":
    sys.exit(main())
