#pragma once

// The window registry: how core and net reach windows of the higher layers.
// The owning subsystem registers its openers and page-callable operations at
// start-up; callers below it look them up by name and never include the
// window's header.

#include "core/variant.h"

#include <QString>

#include <functional>
#include <optional>

namespace windows {

// What an operation's single argument must be before it is called.
enum class ArgKind {
    None, // called without argument; a given argument is ignored
    Id,   // a positive 64-bit integer (text digits only); anything else is refused
    Text  // passed as it is
};

using Opener = std::function<void()>;
using Operation = std::function<void(const Variant &arg)>;

// Opens a window by its name ("Mietverwaltung"). A later registration under
// the same name replaces the earlier one.
void registerOpener(const QString &window, Opener opener);
bool hasOpener(const QString &window);
// False when nothing is registered under that name.
bool open(const QString &window);

// An operation of a window ("Mietverwaltung", "showmietvertrag") with the kind
// of argument it takes. Names compare case-insensitively.
void registerOperation(const QString &window, const QString &operation, ArgKind kind, Operation fn);
bool hasOperation(const QString &window, const QString &operation);
std::optional<ArgKind> operationKind(const QString &window, const QString &operation);
// Checks the argument against the operation's kind and calls it; false (and
// nothing called) for an unknown operation or a refused argument.
bool call(const QString &window, const QString &operation, const Variant &arg = {});

// A positive 64-bit id from outside text, or nothing.
std::optional<qint64> parseId(const Variant &value);

// Drops every registration (tests; a new session does not need it).
void clearRegistry();

} // namespace windows
