// The Browse Index operation: the dialog, then Read or Extract of the article it showed.
#pragma once

void RunBrowseIndex();
