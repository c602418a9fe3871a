#pragma once

// The safes area's part of the start: the voucher makers of the day posting, the close
// of the opening stage, the account links and post types, the schema steps.
void registerSafes();
