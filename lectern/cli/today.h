// The verse for the day: one of 366 well-known verses, chosen by the date
// alone, so that everyone reads the same verse on the same day.
#pragma once

constexpr int NDAYS = 366;  // the days of a leap year: 29 February has a verse of its own

// The reference of the verse for a day of the year, as --show takes it
// ("JOH 3:16"); month 1-12, day 1-31 as the calendar has them (29 February
// included). Null for a date that no calendar has.
const char* verse_of_day(int month, int day);

// Every reference of the list, one a day from 1 January to 31 December of a
// leap year, in the order of the books.
extern const char* const daily[NDAYS];
