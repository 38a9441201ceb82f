# The baseline: starting and ending the interpreter, with nothing to run.
