#pragma once

// Called once by the program at start: the document framework's cached lists, the
// document helper (made when the database is ready) and its start-up schema steps.
void registerDocuments();
