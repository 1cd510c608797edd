#pragma once

#include <QString>

namespace mivo {

// An entry that stands for another headword of its dictionary (MDict's
// "@@@LINK=target"). Its stored body is the marker followed by the target,
// HTML-escaped so that no page shows it as markup; Lookup follows it, so the
// target is looked up afresh and never copied.
QString RedirectBody(const QString& target);

// The target of a redirect body; empty for every other body.
QString RedirectTarget(const QString& body);

} // namespace mivo
