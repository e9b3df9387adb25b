#pragma once

#include <QString>

// The logged-in user's employee id and display name, from the settings the
// login stored ("user:id" / "User:mitarbeiterid", "user:name"), else from
// the session.
QString sessionUserId();
QString sessionUserName();
