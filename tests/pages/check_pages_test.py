#!/usr/bin/env python3
"""The page checker itself: it must flag links the program cannot carry out
and practice links whose words promise what their command does not set."""

import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts"))

import check_pages  # noqa: E402

FIXTURE = os.path.join(HERE, "fixtures", "mislabelled_links.htm")


def check_text(name, text):
    out = check_pages.Finding(quiet=True)
    pages = {name.lower(): name}
    check_pages.check_page(name, text, pages, {}, set(), set(), out)
    return out


class FixturePage(unittest.TestCase):
    def test_every_faulty_link_of_the_fixture_is_flagged_with_its_reason(self):
        # GIVEN a page whose links are all wrong in one way each
        text = open(FIXTURE, encoding="latin-1").read()
        # WHEN it is checked
        out = check_text("mislabelled_links.htm", text)
        # THEN each line carries the finding it deserves
        expected = {
            4: "names drill 4, the command sets 2",
            5: "names natural notes, the command sets sharp",
            6: "names MM 60, the command sets none (keeps",
            7: "names frets 0 to 5, the command sets 0 to 4",
            8: "names sharp notes, the command sets flat",
            9: "names strings 5 to 6, the command sets 5",
            10: "names MM 40, the command sets none (keeps",
            11: "names exercise shuttle, the command sets comb",
            12: "SAMPLE. takes no such arguments",
            13: "command unhandled",
            14: "command unhandled",
            15: "command unhandled",
            16: "SES. takes no such arguments",
            17: "not a drill-area preset",
            18: "a MIDI note or program above 127",
            20: "onclick command '^Home2': command unhandled",
        }
        for line, reason in expected.items():
            with self.subTest(line=line):
                self.assertTrue(any(f": line {line}: " in f and reason in f for f in out.lines),
                                f"line {line} not flagged with {reason!r}:\n" + "\n".join(out.lines))
        self.assertEqual(out.errors, len(expected), "\n".join(out.lines))

    def test_the_command_line_check_fails_when_a_page_has_such_links(self):
        # GIVEN the stored pages plus the fixture page
        with tempfile.TemporaryDirectory() as tmp:
            pages = os.path.join(tmp, "pages")
            shutil.copytree(check_pages.DEFAULT_PAGES, pages)
            shutil.copy(FIXTURE, pages)
            # WHEN the checker runs over them
            out = check_pages.Finding(quiet=True)
            status = check_pages.main([pages], out)
        # THEN it fails, and only for the fixture
        self.assertEqual(status, 1)
        errors = [line for line in out.lines if line.startswith("ERROR")]
        self.assertTrue(errors)
        self.assertTrue(all("mislabelled_links.htm" in line for line in errors), "\n".join(errors))


class SoundLinks(unittest.TestCase):
    def test_captions_that_agree_with_their_command_or_name_nothing_pass(self):
        cases = [
            ("^sample.1N", "Natural notes, frets 0 to 3, all strings"),
            ("^sample.1", "All twelve notes, frets 0 to 3 (sharps)"),
            ("^sample.2", "Drill 2, all notes, frets 0 to 3, MM=60"),
            ("^sample.4", "Find every note"),
            ("^sample.3N", "Drill 3, natural notes"),
            ("%S#6", "String 6 only, frets 0 to 12, with sharps"),
            ("%Sb1.2", "Strings 1 and 2, flats"),
            ("%F#3.1", "Fret 3"),
            ("%Fb12.8", "Frets 12 to 19, flats"),
            ("%F#5.4", "Drill 1 on frets 5 to 8, all strings, sharps"),
            ("%F#0.13", "start"),
            ("^SE.4", "Criss-cross at the speed of the MM slider"),
            ("^SE.1.40", "The Shuttle at MM=40"),
            ("^SES.11", "SHUTTLE - String 1 only"),
        ]
        for href, caption in cases:
            with self.subTest(href=href, caption=caption):
                self.assertIsNone(check_pages.command_problem(href))
                self.assertEqual(check_pages.caption_mismatches(href, caption), [])


class CommandTable(unittest.TestCase):
    def test_the_dispatchers_rows_are_read_from_its_source(self):
        rows = check_pages.read_command_table()
        self.assertIn(("Exact", "ne_MM"), rows)
        self.assertIn(("Exact", "SetFretNo"), rows)  # a settings picker
        self.assertIn(("Anywhere", "MIDI:"), rows)

    def test_rows_of_every_form_are_found_in_order(self):
        source = '''
            m_table.Add(Match::Exact, "customize", [this](auto&, QObject*) {});
            addPicker("SetGB", &TPageCommands::SetGB);
            m_table.Add(Match::AtStart,
                        "SES.", [this](auto& c, QObject*) { run(c); });
            m_table.Add(Match::Anywhere, "SAMPLE.", [this](auto& c, QObject*) {});
        '''
        with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
            f.write(source)
        try:
            rows = check_pages.read_command_table(f.name)
        finally:
            os.unlink(f.name)
        self.assertEqual(rows, [("Exact", "customize"), ("Exact", "SetGB"), ("AtStart", "SES."),
                                ("Anywhere", "SAMPLE.")])

    def test_names_keep_their_case_and_one_caret_is_removed(self):
        cases = [
            ("^customize", True), ("^Customize", False), ("^^Start", False), ("Start", True),
            ("^ne_MM", True), ("^ne_mm", False), ("^SE.1.40", True), ("^x.SE.1", False),
            ("https://example.org", True), ("ftp://example.org", False),
        ]
        for text, known in cases:
            with self.subTest(text=text):
                self.assertEqual(check_pages.known_command(text), known)


if __name__ == "__main__":
    unittest.main()
