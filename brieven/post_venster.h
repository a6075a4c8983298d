#pragma once
// The My post window: a chain of choice windows over the archive of letters
// read. List all letters, the letters of one kind or those that match a
// search; open a letter again, change its kind or remove it; clear My post.

#include "kern/dialogen.h"

// Runs until the user leaves it (Cancel at the first choice, after opening a
// letter, after clearing, or when My post is empty).
void toon_mijn_post(Venster eigenaar);
