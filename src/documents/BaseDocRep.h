#pragma once

#include "documents/print/BaseDocRep.h"
