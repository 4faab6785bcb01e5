/*
 * Tells refusals from other failures by the exception's dynamic type; a type derived from any of
 * the four listed types counts too.
 */
#include "ReadingLimits.h"

#include <new>

#include "SysUtils.h"

namespace reading {

bool IsRefusal(const std::exception& Error) {
    return dynamic_cast<const EFileTooLarge*>(&Error) || dynamic_cast<const EFileNotRegular*>(&Error) ||
           dynamic_cast<const EOutOfMemory*>(&Error) || dynamic_cast<const std::bad_alloc*>(&Error);
}

}  // namespace reading
