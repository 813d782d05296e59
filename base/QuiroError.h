// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>

namespace quiro {

// A failure that ends the running handler and is shown to the user.
// The message is always French and complete: the error display shows it as is.
class QuiroError : public std::exception
{
public:
    explicit QuiroError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace quiro
