#pragma once

#include "journal/progressreport.h"

#include <QImage>

#include <map>
#include <string>
#include <vector>

class PageContext;

// The Progress page's fragments and pictures, read from the practice journal
// for the instrument and tuning played now. The page's first fragment reads
// the journal afresh (the answers still waiting are written first); the
// pictures the page then asks for are drawn from that reading. A journal that
// does not exist yet, or holds no answers on this setup, is "no answers yet".
class TProgressPage {
public:
    static constexpr const char* NoAnswersText =
        "No answers yet on this instrument and tuning. Run a question-and-answer drill "
        "(Drill 3 or Drill 4) and come back: every answer you give is kept here.";
    // The page command of the weakest places' link: "ProgressDrill.FROMFRET.TOFRET.FROMSTRING.TOSTRING".
    static constexpr const char* DrillCommand = "ProgressDrill.";

    explicit TProgressPage(PageContext& context);

    // Reads the journal again.
    void Refresh();
    const ProgressReport& Report();
    bool HasAnswers();

    // "calc progress_..." fragments: summary, maps, strings, frets, days,
    // calendar, weakest; empty for another name, and all but the summary
    // empty without answers.
    std::string Calc(const std::string& name);
    // "PROGRESS_ACCURACY...", "PROGRESS_SPEED...", "PROGRESS_DAYS_N..." (N
    // 7, 30 or 90), "PROGRESS_CALENDAR..."; false for any other name.
    bool Draw(const std::string& name, QImage& picture);

    // The drill area (frets, then strings, each from-to) that holds the places.
    static std::string DrillCommandFor(const std::vector<PlaceFigures>& places);

private:
    std::string summary();
    std::string maps();
    std::string lineTable(const char* caption, const char* lineName, const std::map<int, LineFigures>& lines);
    std::string days();
    std::string calendar();
    std::string weakest();
    std::string picture(const std::string& name);

    PageContext& m_context;
    ProgressReport m_report;
    bool m_read = false;
};
