#pragma once

// Called once by the program at start, after the documents: registers the store cached
// lists and makes the global item search parameters.
void registerStores();
