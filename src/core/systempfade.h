#pragma once

#include <QString>

// The temporary folder and the special folders. On Linux the separator is
// "/": tempPfad ends with one, spezialOrdnerPfad never does.
namespace SystemPfade {

// Shell folder ids that the program asks for.
enum FolderId : qint32 {
    Personal = 5,      // the user's documents
    LocalAppData = 28, // per-user program data (XDG data home)
};

// The temporary folder with a trailing "/"; empty on failure.
QString tempPfad();

// The folder's path without a trailing "/", also when it is the root (callers
// join with "/" themselves); empty for an unknown id or when the folder cannot
// be determined. Folders that do not exist yet are still named, since a fresh
// account may lack ~/.local/share and callers create their folder below it.
QString spezialOrdnerPfad(qint32 folderId);

} // namespace SystemPfade
