import subprocess

import pytest

from tools.check_image import find_faults

FRAME = "push %rbp; mov %rsp,%rbp; push %rbx;"


@pytest.mark.parametrize(
    "code, fault",
    [
        ("syscall", "makes a system call"),
        ("mov %fs:0x28,%rax", "uses thread-local storage"),
        ("movss %xmm0,-4(%rsp)", "uses the red zone"),
        (FRAME + "mov %edi,-12(%rbp)", "uses the red zone"),
        (FRAME + "mov -8(%rbp),%rbx", None),
        (FRAME + "sub $16,%rsp; mov %edi,-12(%rbp)", None),
        ("lea -8(%rsp),%rax; mov -8(%rsp,%rdx,8),%rax; mov 8(%rsp),%rax", None),
    ],
)
def test_finds_what_needs_an_operating_system(tmp_path, code, fault):
    program = tmp_path / "program.o"
    source = f"harmless: ret\nsuspect: {code}; ret\n"
    subprocess.run(["as", "-o", program], input=source, text=True, check=True)
    assert list(find_faults(program)) == ([f"suspect {fault}"] if fault else [])
