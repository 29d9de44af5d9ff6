// The text of quarn-batch --help: every option, in words a user of the
// command line reads, within 80 columns. The manual page (packaging/
// quarn-batch.1) names the same options; a test holds the two together.
#pragma once

namespace quarn::batch {

// The raw string is shown as typed: blanks and line breaks here are the layout on the terminal,
// and a backslash would not escape anything. The delimiter HELP is needed because the text itself
// contains a parenthesis followed by a quote, as in the SimpleBox example, which would end a
// literal without a delimiter. The text starts right after the opening parenthesis, so no blank
// line comes first, and it ends with its own line break. It holds percent signs ("50 %"), so print
// it as data, never as a printf format. Being inline, it may be included from several sources
// without a duplicate definition.
inline constexpr const char* kHelpText =
    R"HELP(Usage: quarn-batch (--input FILE|- | --db [PATH] [--chemical NAME]) [OPTIONS]

Computes the environmental fate of many chemicals (Levels I, II and III), one
result per chemical in input order, on every core.

Where the chemicals come from (one of the two is required):
  --input FILE|-      a CSV file whose header row names the table columns, or
                      - for standard input (--input chemicals.csv; --input -)
  --db [PATH]         a chemical database; without PATH the program's own
  --chemical NAME     with --db: compute only this chemical (--chemical Benzene)

What is computed:
  --emissions AIR,WATER,SOIL,SEDIMENT
                      Level III emissions in kg/h, default 1000,1000,1000,0.
                      A row's own cells Emission_Air_kg_h, Emission_Water_kg_h,
                      Emission_Soil_kg_h and Emission_Sediment_kg_h replace
                      them; an empty cell takes the value given here
  --screening         also the overall persistence (Pov, days) and travel
                      distance (CTD, km) for emission into air, water and soil
                      alone, and the share of an air emission carried off by
                      wind: eight CSV columns or a JSON record "Screening"
  --time-course       also the hours to rise from empty to 50 % and 95 % of the
                      steady state and to clear to 50 % and 5 % after the
                      emissions stop: CSV columns Rise50_h, Rise95_h, Clear50_h,
                      Clear95_h of the total, or a JSON record "TimeCourse" for
                      the total and each compartment
  --uncertainty N     also the Monte Carlo uncertainty of each chemical with N
                      samples (1 to 10000000): P2.5, P50, P97.5 and Cf of each
                      Level III output and the counts Uncertainty_Used,
                      Uncertainty_Faulted and Uncertainty_Redrawn in CSV; JSON
                      records "Uncertainty" and "Sensitivity"
  --seed S            with --uncertainty: the seed, default 1 (0 to
                      18446744073709551615); a chemical's random numbers come
                      from the seed and its name, so it gets the same numbers
                      in any run and in the desktop's Uncertainty window
  --cf NAME=F         with --uncertainty, repeatable: the confidence factor F
                      (1 to 100) of an input named as its column (WatSol_g,
                      HL_h Air, K_Air_Water, ...) or Emission Air|Water|Soil|
                      Sediment; default 3 for properties and half-lives, 1 for
                      emissions (--cf "HL_h Air=10" --cf "Emission Water=2")

Output:
  --format jsonl|csv|xlsx
                      jsonl: every record of the model as one JSON object per
                      line (default); csv: a one-row summary per chemical;
                      xlsx: the same summary as a workbook, with the refused
                      rows and the run on sheets of their own (needs --output;
                      takes every option of csv but --bom)
  --output FILE       write the results into FILE, which is replaced only once
                      the run is complete, instead of standard output
  --id-column NAME    repeatable: copy this input column, as text, to the front
                      of every output row (--id-column CAS --id-column ID)
  --row-numbers       put the data row number first, in a column "Row"
                      With --id-column or --row-numbers a refused row keeps its
                      place: in CSV with empty results and its message in a
                      last column "Error", in JSON as a record with "Error"
  --bom               start CSV output with a UTF-8 byte order mark, so that a
                      spreadsheet opened by double-click reads names with α, è
                      or µ in them correctly
  --results-dir DIR   also write each chemical's results file, as Save To File
                      writes it, into DIR: 0001-Benzene.csv, ... (the number
                      as wide as the row count of a file or database)
  --sim-id TEXT       with --results-dir: the simulation ID the files show
  --comments TEXT     with --results-dir: the comments the files show

Environment (default QUARN Standard):
  --environment NAME  repeatable: compute every chemical in this environment of
                      the database (--db, or the program's own); each chemical
                      is computed in each environment in the order given, and
                      the CSV gains a column Environment after ChemType
  --environment-file FILE.csv
                      repeatable: the same with an environment read from a
                      file of rows Parameter,Value (EnvName, Notes and the
                      parameters; those left out are QUARN Standard's)
  --list-environments print the names of the environments in the database
                      (--db [PATH], or the program's own) and stop

  -h, --help          print this help and stop
  --version           print the version and stop

Numbers in options are written as in the program's boxes: 1000, +5, 2.5, 1e3
(blanks around them are allowed; 0x10, inf and 1,000 are not numbers).

While standard error is a terminal and a run lasts more than a second, a line
there shows the rows done, rows per second and the time left.
Ctrl-C (SIGINT) or SIGTERM stops the run after the row being written; standard
output then ends with whole rows.

Examples:
  quarn-batch --input chemicals.csv --format csv > results.csv
  gzip -dc inventory.csv.gz | quarn-batch --input - > results.jsonl
  quarn-batch --db --chemical Benzene
  quarn-batch --input inventory.csv --format csv --id-column CAS --row-numbers
  quarn-batch --db --format csv --screening --uncertainty 1000 > screening.csv
  quarn-batch --db --format csv --environment "EU regional (SimpleBox 4)"

Exit status: 0 when every chemical was computed; 1 when a row failed its
checks, its computation or the name of its results file (told on standard
error as row N ("NAME"): COLUMN: PROBLEM); 2 for a usage error, an input that
is no CSV text or results that could not be written; 130 or 143 when stopped
by SIGINT or SIGTERM.
)HELP";

}  // namespace quarn::batch
