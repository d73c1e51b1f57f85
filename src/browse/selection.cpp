/*
 * Holds the shared selection; its starting 0 matches no catalogued article.
 */
#include "browse/selection.h"

uint8_t SelectedDepartment = 0;
uint8_t SelectedArticle = 0;
