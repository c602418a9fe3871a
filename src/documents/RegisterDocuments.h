#pragma once

// Called once by the program at start: the document framework's cached lists, the
// document helper (made when the database is ready) and its start-up schema steps.
void registerDocuments();

#include <vector>

struct TUserDocType;

// The user-defined document types the logged-in user may use, for the main window's menu.
std::vector<TUserDocType> UserDocumentTypes();
// Whether the logged-in user may use the document type.
bool UserDocumentTypePermitted(int DocTypeId);
