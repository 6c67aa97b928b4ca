// The run-time library in one include: exceptions, number and date texts,
// string functions and Format.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Format.h"
