#pragma once

#include <QByteArray>
#include <QString>

// The text of a PDF as Qt writes it: every stream inflated, the glyph codes of
// the text operators mapped back through the fonts' ToUnicode maps. Enough to
// check what a printed page says without outside tools.
QString PdfText(const QByteArray& pdf);
int PdfPageCount(const QByteArray& pdf);
