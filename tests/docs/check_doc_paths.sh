#!/usr/bin/env bash
# check_doc_paths.sh SOURCE_DIR: every file or folder that the project's
# Markdown files name in backticks exists in the source tree. A name with a
# slash is taken from the top folder or from the Markdown file's own; a bare
# file name of a source kind (messages.h, index.html, session_*.cpp) must be
# some file's name. Build outputs (build/…), system paths (/usr/…) and names with
# placeholders (<preset>, …) are not checked. Prints each missing name with
# its file and line.
set -euo pipefail
cd "${1:?usage: check_doc_paths.sh SOURCE_DIR}"
exec perl -e '
use strict; use warnings; use File::Basename;
my %names; $names{basename($_)} = 1 for split /\0/,
  `find . \\( -name build -o -name node_modules -o -name .git \\) -prune -o -type f -print0`;
my $ext = qr/\.(?:h|cpp|cmake|sh|md|js|mjs|json|html|css|in|bin|txt|xml|desktop|png|py|1)$/;
my $source = qr/\.(?:h|cpp|cmake|sh|md|js|mjs|html|css)$/;
my $missing = 0;
for my $md (@ARGV) {
  open my $in, "<", $md or die "$md: $!";
  local $/; my $text = <$in>;
  my $dir = dirname($md);
  while ($text =~ /`([^`]+)`/g) {
    my ($span, $at) = ($1, $-[0]);
    for my $word (split /\s+/, $span) {
      $word =~ s/^[(\x27"]+//; $word =~ s/[),;:.\x27"]+$//;
      next unless $word =~ m{^[A-Za-z0-9_.][A-Za-z0-9_./*+-]*$};
      next if $word =~ m{^(?:/|build/)};
      my $found;
      if ($word =~ m{/}) {
        my $first = (split m{/}, $word)[0];
        next unless $word =~ m{/$} || $word =~ $ext || $word =~ /\*/ || -e $first || $first eq "..";
        (my $name = $word) =~ s{/$}{};
        $found = ($word =~ /\*/) ? (glob($word) || glob("$dir/$word")) : (-e $name || -e "$dir/$name");
      } elsif ($word =~ $source) {
        (my $pattern = quotemeta $word) =~ s/\\\*/.*/g;
        $found = grep { /^$pattern$/ } keys %names;
      } else { next; }
      next if $found;
      my $line = 1 + (substr($text, 0, $at) =~ tr/\n//);
      print "$md:$line: `$word` does not exist\n";
      $missing = 1;
    }
  }
}
exit $missing;
' README.md HACKING.md tests/README.md bench/README.md web/README.md
