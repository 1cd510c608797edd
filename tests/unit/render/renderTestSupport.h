#pragma once

#include "qStringPrinter.h"
