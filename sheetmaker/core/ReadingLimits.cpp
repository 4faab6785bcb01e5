#include "ReadingLimits.h"

#include <new>

#include "SysUtils.h"

namespace reading {

std::string FileProblem(const std::exception& Error) {
    if (const auto* large = dynamic_cast<const EFileTooLarge*>(&Error))
        return Format("ファイルが大きすぎます（%lld バイト、上限 %lld バイト）。", large->Size(),
                      large->Limit());
    if (dynamic_cast<const EFileNotRegular*>(&Error)) return "通常のファイルではありません。";
    if (dynamic_cast<const EOutOfMemory*>(&Error) || dynamic_cast<const std::bad_alloc*>(&Error))
        return "読み込むためのメモリが足りません。";
    return "ファイルを読み込めません。";
}

bool IsRefusal(const std::exception& Error) {
    return dynamic_cast<const EFileTooLarge*>(&Error) || dynamic_cast<const EFileNotRegular*>(&Error) ||
           dynamic_cast<const EOutOfMemory*>(&Error) || dynamic_cast<const std::bad_alloc*>(&Error);
}

}  // namespace reading
