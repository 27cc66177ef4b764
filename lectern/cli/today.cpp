// The verse for the day. The list goes through the Bible in the order of its
// books over the year: the first verse of Genesis on 1 January, the last of
// Revelation on 31 December. The references only: the text comes from the
// Bible in use.
#include "cli/today.h"

// clang-format off
const char* const daily[NDAYS] = {
    // January
    "GEN 1:1", "GEN 1:27", "GEN 1:31", "GEN 2:18", "GEN 3:15", "GEN 9:13", "GEN 12:2", "GEN 15:6",
    "GEN 28:15", "GEN 50:20", "EXO 14:14", "EXO 15:2", "EXO 20:3", "EXO 33:14", "EXO 34:6", "NUM 6:24",
    "NUM 6:25", "NUM 6:26", "DEU 6:4", "DEU 6:5", "DEU 7:9", "DEU 10:12", "DEU 31:6", "DEU 31:8",
    "JOS 1:8", "JOS 1:9", "JOS 24:15", "RTH 1:16", "SA1 2:2", "SA1 16:7", "SA1 17:47",
    // February
    "SA2 22:31", "KI1 8:56", "KI1 19:12", "CH1 16:34", "CH1 29:11", "CH2 16:9", "CH2 20:15", "NEH 8:10",
    "NEH 9:6", "JOB 1:21", "JOB 19:25", "JOB 38:4", "JOB 42:2", "PSA 1:1", "PSA 1:3", "PSA 4:8",
    "PSA 8:1", "PSA 8:4", "PSA 9:10", "PSA 16:8", "PSA 18:2", "PSA 19:1", "PSA 20:7", "PSA 23:1",
    "PSA 23:2", "PSA 23:3", "PSA 23:6", "PSA 24:1", "PSA 27:1",
    // March
    "PSA 27:4", "PSA 27:14", "PSA 29:11", "PSA 30:5", "PSA 32:8", "PSA 33:12", "PSA 34:8", "PSA 34:18",
    "PSA 37:4", "PSA 37:5", "PSA 37:7", "PSA 42:1", "PSA 42:11", "PSA 46:10", "PSA 50:15", "PSA 51:10",
    "PSA 55:22", "PSA 56:3", "PSA 62:1", "PSA 62:8", "PSA 66:16", "PSA 68:19", "PSA 71:5", "PSA 84:10",
    "PSA 84:11", "PSA 90:2", "PSA 90:12", "PSA 91:1", "PSA 91:11", "PSA 95:1", "PSA 96:1",
    // April
    "PSA 100:1", "PSA 100:4", "PSA 103:1", "PSA 103:2", "PSA 103:12", "PSA 107:9", "PSA 111:10", "PSA 116:1",
    "PSA 118:6", "PSA 118:24", "PSA 119:18", "PSA 119:105", "PSA 119:165", "PSA 121:1", "PSA 121:8", "PSA 126:3",
    "PSA 130:5", "PSA 133:1", "PSA 136:1", "PSA 139:1", "PSA 139:14", "PSA 139:23", "PSA 145:3", "PSA 145:18",
    "PSA 150:6", "PRO 1:7", "PRO 3:5", "PRO 3:6", "PRO 4:23", "PRO 9:10",
    // May
    "PRO 11:25", "PRO 12:25", "PRO 14:12", "PRO 16:3", "PRO 16:9", "PRO 16:18", "PRO 17:22", "PRO 18:10",
    "PRO 18:24", "PRO 22:6", "PRO 27:17", "PRO 28:13", "PRO 31:10", "PRO 31:30", "ECC 3:1", "ECC 4:9",
    "ECC 9:10", "ECC 12:1", "SON 2:4", "SON 8:7", "ISA 6:8", "ISA 7:14", "ISA 9:6", "ISA 26:3",
    "ISA 26:4", "ISA 30:15", "ISA 35:4", "ISA 40:8", "ISA 40:31", "ISA 41:10", "ISA 41:13",
    // June
    "ISA 43:1", "ISA 43:2", "ISA 43:19", "ISA 49:15", "ISA 53:5", "ISA 53:6", "ISA 55:1", "ISA 55:6",
    "ISA 55:11", "ISA 58:11", "ISA 61:1", "ISA 64:8", "JER 17:7", "JER 29:11", "JER 29:13", "JER 31:3",
    "JER 33:3", "LAM 3:22", "LAM 3:23", "EZE 36:26", "DAN 2:20", "DAN 12:3", "HOS 6:3", "JOE 2:28",
    "AMO 5:24", "MIC 6:8", "MIC 7:18", "NAH 1:7", "HAB 2:14", "HAB 3:19",
    // July
    "ZEP 3:17", "HAG 2:4", "MAL 3:6", "MAL 3:10", "MAT 4:4", "MAT 4:19", "MAT 5:4", "MAT 5:5",
    "MAT 5:7", "MAT 5:8", "MAT 5:9", "MAT 5:14", "MAT 5:16", "MAT 6:9", "MAT 6:10", "MAT 6:21",
    "MAT 6:24", "MAT 6:33", "MAT 7:7", "MAT 7:12", "MAT 9:37", "MAT 11:28", "MAT 11:29", "MAT 16:26",
    "MAT 17:20", "MAT 18:20", "MAT 19:26", "MAT 22:37", "MAT 24:35", "MAT 25:40", "MAT 28:19",
    // August
    "MAT 28:20", "MAR 1:17", "MAR 9:23", "MAR 10:27", "MAR 11:24", "MAR 12:30", "MAR 16:15", "LUK 1:37",
    "LUK 2:11", "LUK 2:14", "LUK 6:31", "LUK 9:23", "LUK 11:9", "LUK 15:7", "LUK 15:10", "LUK 19:10",
    "LUK 23:34", "JOH 1:1", "JOH 1:5", "JOH 1:12", "JOH 1:14", "JOH 3:3", "JOH 3:16", "JOH 3:17",
    "JOH 4:24", "JOH 5:24", "JOH 8:12", "JOH 8:32", "JOH 8:36", "JOH 10:10", "JOH 10:27",
    // September
    "JOH 10:28", "JOH 11:35", "JOH 13:34", "JOH 13:35", "JOH 14:1", "JOH 14:2", "JOH 14:6", "JOH 14:27",
    "JOH 15:5", "JOH 15:13", "JOH 16:33", "JOH 17:17", "JOH 20:29", "ACT 1:8", "ACT 2:38", "ACT 4:12",
    "ACT 16:31", "ACT 20:35", "ROM 1:16", "ROM 3:23", "ROM 5:8", "ROM 6:23", "ROM 8:1", "ROM 8:18",
    "ROM 8:28", "ROM 8:31", "ROM 8:39", "ROM 10:9", "ROM 10:13", "ROM 12:1",
    // October
    "ROM 12:2", "ROM 12:12", "ROM 13:8", "ROM 15:4", "CO1 2:9", "CO1 6:19", "CO1 10:13", "CO1 13:4",
    "CO1 13:7", "CO1 13:13", "CO1 15:55", "CO1 15:58", "CO1 16:14", "CO2 4:16", "CO2 4:18", "CO2 5:17",
    "CO2 9:7", "CO2 12:9", "GAL 5:1", "GAL 5:22", "GAL 6:2", "EPH 2:8", "EPH 2:10", "EPH 3:20",
    "EPH 4:2", "EPH 5:2", "EPH 6:10", "EPH 6:11", "PHI 1:21", "PHI 2:3", "PHI 3:13",
    // November
    "PHI 3:14", "PHI 4:6", "PHI 4:7", "PHI 4:8", "PHI 4:13", "PHI 4:19", "COL 2:6", "COL 3:2",
    "COL 3:12", "COL 3:17", "COL 3:23", "TH1 5:11", "TH1 5:17", "TH1 5:18", "TH2 3:3", "TI1 6:6",
    "TI1 6:12", "TI2 2:15", "TI2 3:16", "TI2 4:7", "TIT 3:5", "PHM 1:6", "HEB 4:12", "HEB 4:16",
    "HEB 10:24", "HEB 11:1", "HEB 11:6", "HEB 12:2", "HEB 13:5", "HEB 13:8",
    // December
    "JAM 1:5", "JAM 1:12", "JAM 1:17", "JAM 1:22", "JAM 4:7", "JAM 4:8", "PE1 1:3", "PE1 2:9",
    "PE1 3:15", "PE1 5:6", "PE1 5:7", "PE2 1:3", "PE2 3:18", "JO1 1:7", "JO1 1:9", "JO1 3:18",
    "JO1 4:4", "JO1 4:8", "JO1 4:16", "JO1 4:18", "JO1 5:4", "JO1 5:14", "JO2 1:6", "JUD 1:24",
    "JUD 1:25", "REV 3:20", "REV 4:11", "REV 21:4", "REV 21:5", "REV 22:20", "REV 22:21",
};
// clang-format on

const char* verse_of_day(int month, int day) {
    // February is always 29 days long here, so the index is the day's place in a leap year. A
    // non-leap year skips index 59 (29 February), and 1 March is index 60 in every year, so a date
    // keeps its verse whatever the year.
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it is used to index days, so months 0 or 13 never read outside
    // the table. A day past its month's length, such as 31 April or 30 February, gives null, while
    // 29 February is accepted in any year.
    if (month < 1 || month > 12 || day < 1 || day > days[month - 1]) return nullptr;
    // This is the zero-based place of the day within its month; 1 January starts at 0.
    int at = day - 1;
    // The lengths of all earlier months are added, leap February included. For 1 March that is 0 +
    // 31 + 29 = 60, which is "PSA 27:4", the first entry under March. For 31 December it is 30 +
    // 335 = 365, the last entry, NDAYS - 1.
    for (int m = 0; m < month - 1; ++m) at += days[m];
    // The checks above keep the index between 0 and 365, so the read stays within daily. The
    // pointer is to an entry of the static list, and the caller does not free it.
    return daily[at];
}
