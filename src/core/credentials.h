#pragma once

// The password as typed at the login, kept only here and only in memory, for
// the REST token fetch. It is never written to the settings store, a file, a
// log or a message.

#include <QString>

#include <optional>

class Credentials {
public:
    // The login stores the password; a password change made on a server page
    // replaces it.
    void setPassword(const QString &password);
    // Nothing until the login stored one (the token request then sends null).
    std::optional<QString> password() const;
    // Overwrites the kept text before it is dropped.
    void clear();

private:
    QString password_;
    bool set_ = false;
};

// The one holder of the session.
Credentials &credentials();
