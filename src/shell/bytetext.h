#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// The program's single-byte texts as Qt takes and gives them.
inline QByteArray BytesOf(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string Latin1Of(const QString& text)
{
    return text.toLatin1().toStdString();
}
