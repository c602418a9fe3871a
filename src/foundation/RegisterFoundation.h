#pragma once

// Called once by the program before anything else: fills this subsystem's class
// registries and hooks. Static initialisers are not used for this, because a static
// library silently drops objects nothing refers to.
void registerFoundation();
