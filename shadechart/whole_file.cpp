/*
 * Commits the save file only after a clean flush, and discards it on any write error.
 */
#include "whole_file.h"

#include <QSaveFile>

namespace shadechart {

bool CommitWhole(QSaveFile& file) {
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace shadechart
