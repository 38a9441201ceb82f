#!/usr/bin/perl
# usage: wine_run.pl COMMAND [ARG...]
# Runs COMMAND (wine and the launcher) in a session of its own, its standard
# output and error through pipes: output is copied as it comes, error without
# Wine's own noise lines. Ends as soon as COMMAND ends, with its exit status,
# without waiting for the programs it started, which hold the pipes too.
# SIGINT or SIGTERM kills COMMAND (the launcher's job then ends the program)
# and ends with 130 or 143.
use strict;
use warnings;
use Fcntl qw(F_GETFL F_SETFL O_NONBLOCK);
use constant WNOHANG => 1;  # Linux's; POSIX.pm would cost every run its loading

# Lines Wine writes itself; a script's own lines pass untouched.
my $NOISE = qr/\A(?:wine: |wine client error|(?:[0-9a-f]{4}:){1,2}(?:fixme|err|warn|trace):)/;
# A line this long without a newline can be told from noise already.
my $DECIDABLE = 32;

pipe(my $out_read, my $out_write) or die "wexlar: cannot make a pipe: $!\n";
pipe(my $err_read, my $err_write) or die "wexlar: cannot make a pipe: $!\n";
my $pid = fork() // die "wexlar: cannot start $ARGV[0]: $!\n";
if ($pid == 0) {
  open(STDOUT, '>&', $out_write) && open(STDERR, '>&', $err_write) or exit 127;
  close $_ for $out_read, $err_read, $out_write, $err_write;
  { no warnings 'exec'; exec 'setsid', @ARGV; }
  print STDERR "wexlar: cannot start $ARGV[0]: $!\n";
  exit 127;
}
close $_ for $out_write, $err_write;

my $signal = 0;
$SIG{INT} = sub { $signal ||= 2; kill 'KILL', $pid };
$SIG{TERM} = sub { $signal ||= 15; kill 'KILL', $pid };
$SIG{CHLD} = sub {};  # only to cut a wait short
$SIG{PIPE} = 'IGNORE';  # a reader that went away costs the output, not the run

sub put {
  my ($fh, $data) = @_;
  while (length $data) {
    my $n = syswrite($fh, $data);
    if (!defined $n) { next if $!{EINTR}; return; }
    substr($data, 0, $n, '');
  }
}

my $err_line = '';   # the part of standard error's current line not yet passed on
my $err_clean = 0;   # the current line is known not to be noise
sub take_error {
  $err_line .= shift;
  while (length $err_line) {
    if ($err_clean) {
      my $end = index($err_line, "\n");
      put(\*STDERR, substr($err_line, 0, $end < 0 ? length $err_line : $end + 1, ''));
      $err_clean = 0 if $end >= 0;
    } elsif ($err_line =~ s/\A([^\n]*\n)//) {
      put(\*STDERR, $1) unless $1 =~ $NOISE;
    } elsif (length $err_line >= $DECIDABLE && $err_line !~ $NOISE) {
      $err_clean = 1;
    } else {
      last;
    }
  }
}

my %sink = (fileno($out_read) => sub { put(\*STDOUT, shift) }, fileno($err_read) => \&take_error);
my %open = (fileno($out_read) => $out_read, fileno($err_read) => $err_read);

# Passes on what one pipe holds now; false at its end (or, not blocking, when empty).
sub pass {
  my ($fd) = @_;
  my $n = sysread($open{$fd}, my $data, 65536);
  return 1 if !defined $n && $!{EINTR};
  return 0 unless $n;
  $sink{$fd}->($data);
  return 1;
}

my $status;
while (!defined $status) {
  if (waitpid($pid, WNOHANG) == $pid) { $status = $?; last; }
  my $ready = '';
  vec($ready, $_, 1) = 1 for keys %open;
  # The time-out only covers an end that came just before the wait began.
  next if select($ready, undef, undef, 0.05) <= 0;
  for my $fd (keys %open) {
    delete $open{$fd} if vec($ready, $fd, 1) && !pass($fd);
  }
}
# What COMMAND wrote is in the pipes by now: take it without waiting for more.
for my $fd (keys %open) {
  fcntl($open{$fd}, F_SETFL, fcntl($open{$fd}, F_GETFL, 0) | O_NONBLOCK);
  1 while pass($fd);
}
put(\*STDERR, $err_line) unless !$err_clean && $err_line =~ $NOISE;
exit(128 + $signal) if $signal;
exit($status & 127 ? 128 + ($status & 127) : $status >> 8);
